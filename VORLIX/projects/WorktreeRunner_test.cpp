#include "projects/WorktreeRunner.h"

#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace vorlix::WorktreeRunner {
namespace {

TEST(WorktreeRunnerTest, FindsTheInstalledGit) {
  ASSERT_TRUE(std::filesystem::is_regular_file("/usr/bin/git")) << "these tests need Debian's git";
  const std::optional<std::string> git = gitExecutablePath();
  EXPECT_EQ(git, "/usr/bin/git");
}

}  // namespace
}  // namespace vorlix::WorktreeRunner
