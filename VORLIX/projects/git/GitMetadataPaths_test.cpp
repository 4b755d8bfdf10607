/*
 * Checks the metadata lookup against real checkouts made with git and against ".git" entries
 * written by hand, then the change filter against a table of paths. The first test builds its
 * whole folder tree before it looks anything up, since the rows of its table refer to those
 * folders. The second needs no files, as the filter judges only text.
 */
#include "projects/git/GitMetadataPaths.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

namespace fs = std::filesystem;
using testing::TemporaryFolder;
using testing::writeFile;

// Runs git without the machine's own configuration and with a fixed identity, so a commit works on
// any account. A failed command ends only this helper: the test is marked as failed but goes on.
void git(const fs::path& folder, const std::string& arguments) {
  const std::string command = "GIT_CONFIG_GLOBAL=/dev/null GIT_CONFIG_NOSYSTEM=1 /usr/bin/git -C '" + folder.string() +
                              "' -c user.name=Test -c user.email=test@example.com " + arguments + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

TEST(GitMetadataPathsTest, ResolvesEveryCheckoutOfARepositoryToItsCommonDirectory) {
  const TemporaryFolder temporary;
  // The temporary folder may itself lie behind a symbolic link.
  const fs::path root = fs::canonical(temporary.path());
  const fs::path repository = root / "repo";
  fs::create_directories(repository / "src" / "lib");
  git(repository, "init -q -b main");
  // The worktree's new branch starts at HEAD, which names no commit until this one is made.
  git(repository, "commit -q --allow-empty -m first");
  git(repository, "worktree add -q -b side '" + (root / "linked").string() + "'");
  fs::create_symlink(repository, root / "alias");
  fs::create_directories(root / "plain");

  // A ".git" file written by hand, as a submodule or a tool leaves one.
  const fs::path relative = root / "relative";
  fs::create_directories(relative / "store");
  fs::create_directories(relative / "checkout");
  // The comment line ends in a lone "\r", and blanks and a tab surround the value. The answer has
  // to be "../store" taken from the checkout folder.
  writeFile(relative / "checkout" / ".git", "# made by hand\rgitdir:  \t../store \t\r\n");
  fs::create_directories(root / "nogitdir");
  // Neither line is the key: one has more text before its colon, the other a capital letter.
  writeFile(root / "nogitdir" / ".git", "gitdir-backup: /elsewhere\nGitdir: /elsewhere\n");
  fs::create_directories(root / "emptygitdir");
  writeFile(root / "emptygitdir" / ".git", "gitdir: \t\n");
  fs::create_directories(root / "gone");
  // The target is never created, so its path cannot be resolved on disk. The "." in it shows that
  // the path is still normalized: "gone-store/./x" comes back as "gone-store/x".
  writeFile(root / "gone" / ".git", "gitdir: " + (root / "gone-store" / "." / "x").string() + "\n");
  const fs::path blank_common = root / "blank-common";
  fs::create_directories(blank_common / ".git");
  // Nothing but white space counts as no "commondir" at all, so the ".git" folder itself is
  // expected.
  writeFile(blank_common / ".git" / "commondir", " \n\t\n");

  const std::string common = (repository / ".git").string();
  const struct {
    const char* name;
    fs::path folder;
    std::optional<std::string> directory;
  } cases[] = {
      {"the checkout", repository, common},
      {"two levels below it", repository / "src" / "lib", common},
      {"through dot dot", repository / "src" / ".." / "src" / "lib" / "", common},
      {"a linked worktree", root / "linked", common},
      {"a symbolic link to the checkout", root / "alias", common},
      {"no repository", root / "plain", std::nullopt},
      {"a relative gitdir line among others", relative / "checkout", (relative / "store").string()},
      {"a .git file without a gitdir line", root / "nogitdir", std::nullopt},
      {"an empty gitdir line", root / "emptygitdir", std::nullopt},
      {"a gitdir that no longer exists", root / "gone", (root / "gone-store" / "x").string()},
      {"a blank commondir", blank_common, (blank_common / ".git").string()},
  };
  for (const auto& expected : cases) {
    SCOPED_TRACE(expected.name);
    EXPECT_EQ(gitMetadataDirectory(expected.folder.string()), expected.directory);
  }
}

TEST(GitMetadataPathsTest, CountsChangesOutsideLocksObjectsAndReflogs) {
  // Only whole components count, and only in first place: "objects-backup/x" and "refs/logs/x"
  // pass. Below "worktrees" the place after the name is the first, so "worktrees/side/objects" is
  // left out, but "modules" gets no such treatment and "modules/sub/objects/ab" counts. Repeated
  // slashes change nothing.
  const struct {
    const char* relative;
    bool counts;
  } cases[] = {
      {"", true},
      {"HEAD", true},
      {"index", true},
      {"refs/heads/main", true},
      {"refs/heads/feature", true},
      {"packed-refs", true},
      {"index.lock", false},
      {"refs/heads/main.lock", false},
      {"objects", false},
      {"objects/ab/cdef", false},
      {"logs/HEAD", false},
      {"logs/refs/heads/main", false},
      {"objects-backup/x", true},
      {"refs/logs/x", true},
      {"worktrees", true},
      {"worktrees/side", true},
      {"worktrees/side/HEAD", true},
      {"worktrees/side/index.lock", false},
      {"worktrees/side/logs/HEAD", false},
      {"worktrees/side/objects", false},
      {"worktrees/logs", true},
      {"modules/sub/objects/ab", true},
      {"//refs//heads/", true},
  };
  for (const auto& expected : cases) {
    SCOPED_TRACE(expected.relative);
    EXPECT_EQ(isGitStateChange(expected.relative), expected.counts);
  }
}

}  // namespace
}  // namespace vorlix
