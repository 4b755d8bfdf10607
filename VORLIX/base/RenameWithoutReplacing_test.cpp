/*
 * Runs the same moves through the kernel way and the link way, so that both are held to one
 * contract: a free name is taken, a used one refused, a missing source reported.
 */
#include "base/RenameWithoutReplacing.h"

#include <gtest/gtest.h>

#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

using testing::readFile;
using testing::TemporaryFolder;

using Move = std::error_code (*)(const std::filesystem::path&, const std::filesystem::path&);

TEST(RenameWithoutReplacing, MovesOnlyToAFreeName) {
  const struct {
    const char* name;
    Move move;
  } ways[] = {{"kernel", renameWithoutReplacing}, {"link", linkThenUnlink}};
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    const TemporaryFolder folder;
    const std::filesystem::path from = folder.path() / "agent.json", to = folder.path() / "agent.imported.json";
    testing::writeFile(from, "first");
    // An error_code converts to true when it holds an error, so false means the move succeeded.
    EXPECT_FALSE(way.move(from, to));
    EXPECT_FALSE(std::filesystem::exists(from));
    EXPECT_EQ(readFile(to), "first");

    // The first move freed `from` and took `to`, which sets up the collision.
    testing::writeFile(from, "second");
    EXPECT_EQ(way.move(from, to), std::errc::file_exists);
    EXPECT_EQ(readFile(from), "second");
    EXPECT_EQ(readFile(to), "first");

    EXPECT_EQ(way.move(folder.path() / "missing", folder.path() / "elsewhere"), std::errc::no_such_file_or_directory);
  }
}

}  // namespace
}  // namespace vorlix
