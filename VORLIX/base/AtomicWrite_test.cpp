#include "base/AtomicWrite.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using testing::readFile;
using testing::writeFile;

std::vector<std::string> entriesOf(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::ranges::sort(names);
  return names;
}

TEST(AtomicWrite, ReplacesTheFileWholeWithAPrivateOne) {
  const testing::TemporaryFolder folder;
  const std::filesystem::path target = folder.path() / "index.json";
  writeFile(target, "old and longer than the new bytes");
  ::chmod(target.c_str(), 0644);
  ASSERT_TRUE(writeFileAtomically(target, "new"));
  EXPECT_EQ(readFile(target), "new");
  struct stat status{};
  ASSERT_EQ(::stat(target.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  EXPECT_THAT(entriesOf(folder.path()), ElementsAre("index.json"));
}

TEST(AtomicWrite, AFailureLeavesTheTargetAsItWasAndNoTemporaryFile) {
  const testing::TemporaryFolder folder;
  // A folder in the target's place cannot be renamed over.
  std::filesystem::create_directories(folder.path() / "taken" / "inside");
  const struct {
    const char* target;
    int error;
  } rows[] = {
      {"missing/index.json", ENOENT},
      {"taken", EISDIR},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.target);
    const std::filesystem::path target = folder.path() / row.target;
    const Expected<void> written = writeFileAtomically(target, "bytes");
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().domain, "POSIX");
    EXPECT_EQ(written.error().code, row.error);
    EXPECT_EQ(written.error().message, "cannot write " + target.string() + ": " + std::strerror(row.error));
  }
  EXPECT_THAT(entriesOf(folder.path()), ElementsAre("taken"));
  EXPECT_THAT(entriesOf(folder.path() / "taken"), ElementsAre("inside"));
}

}  // namespace
}  // namespace vorlix
