/*
 * Reads one file of 100'000 patterned bytes under limits from 0 to beyond its size and expects
 * exactly the leading part each time.
 */
#include "base/FileDescriptor.h"

#include <fcntl.h>

#include <string>

#include <gtest/gtest.h>

#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

TEST(FileDescriptor, ReadAllStopsAtItsLimitAcrossManyReads) {
  const testing::TemporaryFolder folder;
  std::string bytes(100'000, '\0');
  // The pattern repeats every 26 bytes, which does not divide 16384, so a buffer's worth lost or
  // read twice would show.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('a' + i % 26);
  testing::writeFile(folder.path() / "bytes", bytes);
  for (const std::size_t limit : {std::size_t{0}, std::size_t{1}, std::size_t{16384}, std::size_t{40'000},
                                  std::size_t{100'000}, std::size_t{1'000'000}}) {
    const FileDescriptor file(::open((folder.path() / "bytes").c_str(), O_RDONLY | O_CLOEXEC));
    const std::optional<std::string> read = readAll(file.get(), limit);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, bytes.substr(0, limit));
  }
}

}  // namespace
}  // namespace vorlix
