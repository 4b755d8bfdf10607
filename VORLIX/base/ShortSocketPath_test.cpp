/*
 * Runs the folder choice and the path shortening on real folders under a temporary root, with an
 * Environment built by hand in place of the process's own. The tests follow the order of
 * preference: runtime folder, shared folder, then the fallback when the shared one is refused.
 * Modes are read back from the file system, not taken from the returned path.
 */
#include "base/ShortSocketPath.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "base/Fnv1a.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

// Passing another uid lets a test pose as a different user without changing the process's own.
Environment environmentIn(const std::filesystem::path& root, uid_t user = ::getuid()) {
  Environment environment;
  environment.user = user;
  environment.temporaryRoot = root;
  return environment;
}

// Uses lstat, so a link reports its own mode and not its target's; a missing path gives 0.
mode_t modeOf(const std::filesystem::path& path) {
  struct stat status{};
  return ::lstat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

TEST(ShortSocketPath, ARuntimeFolderIsPreferred) {
  const testing::TemporaryFolder folder;
  Environment environment = environmentIn(folder.path());
  environment.variables["XDG_RUNTIME_DIR"] = folder.path() / "run";
  // The runtime folder must exist beforehand, because claiming makes only the last level,
  // "vorlix".
  std::filesystem::create_directory(folder.path() / "run");
  EXPECT_EQ(shortSocketDirectory(environment), folder.path() / "run" / "vorlix");
  EXPECT_EQ(modeOf(folder.path() / "run" / "vorlix"), 0700u);
}

TEST(ShortSocketPath, TheSharedFolderIsMadePrivate) {
  const testing::TemporaryFolder folder;
  const Environment environment = environmentIn(folder.path());
  const std::filesystem::path shared = folder.path() / ("vorlix-" + std::to_string(::getuid()));
  ASSERT_EQ(::mkdir(shared.c_str(), 0755), 0);
  EXPECT_EQ(shortSocketDirectory(environment), shared);
  EXPECT_EQ(modeOf(shared), 0700u);
}

TEST(ShortSocketPath, ASharedFolderOfAnotherOwnerOrALinkIsPassedOver) {
  const testing::TemporaryFolder folder;
  // Our folder seen by another user stands for a folder of another owner.
  const uid_t stranger = ::getuid() + 4242;
  const std::filesystem::path foreign = folder.path() / ("vorlix-" + std::to_string(stranger));
  ASSERT_EQ(::mkdir(foreign.c_str(), 0700), 0);
  // The folder's real owner is still this process's user, so the uid comparison fails and the
  // folder is refused despite its 0700 mode.
  EXPECT_NE(shortSocketDirectory(environmentIn(folder.path(), stranger)), foreign);

  const std::filesystem::path linked = folder.path() / ("vorlix-" + std::to_string(::getuid()));
  std::filesystem::create_directory(folder.path() / "elsewhere");
  // The target is a folder of ours, so only the refusal to follow links can rule this one out.
  std::filesystem::create_directory_symlink(folder.path() / "elsewhere", linked);
  const std::filesystem::path chosen = shortSocketDirectory(environmentIn(folder.path()));
  EXPECT_NE(chosen, linked);
  EXPECT_EQ(chosen.filename(), "vorlix");
  EXPECT_TRUE(std::filesystem::is_directory(chosen));
}

TEST(ShortSocketPath, OnlyOverLongPathsMoveAndAlwaysToTheSameName) {
  const testing::TemporaryFolder folder;
  const Environment environment = environmentIn(folder.path());
  const std::filesystem::path shortPath = folder.path() / "mcp-server.sock";
  EXPECT_EQ(fittingSocketURL(shortPath, environment), shortPath);

  // The 120-character folder name alone exceeds the 108 bytes that a Linux socket address holds
  // for a path. Nothing is created there, since only the path's text matters.
  const std::filesystem::path longPath = folder.path() / std::string(120, 'd') / "mcp-server.sock";
  const std::filesystem::path moved = fittingSocketURL(longPath, environment);
  EXPECT_EQ(moved, shortSocketDirectory(environment) / (fnv1a32(longPath.native()) + "-mcp-server.sock"));
  EXPECT_EQ(fittingSocketURL(longPath, environment), moved);
}

}  // namespace
}  // namespace vorlix
