/*
 * Runs the runner against real git repositories that the fixture provides, and checks the results
 * with git itself. Steps within a test build on each other: remotes, refs and files are changed
 * one after another, so the order of the blocks matters. Failures are provoked with missing
 * folders, detached heads and removed remotes. Where the wording is git's own, only the runner's
 * prefix is compared.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/testing/TemporaryFolder.h"
#include "projects/GitWorktreeRunner.h"
#include "projects/testing/RunnerRepositories.h"

namespace vorlix {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::StartsWith;
using testing::writeFile;
using PushKind = WorktreeRunner::PushResult::Kind;
using RunnerError = WorktreeRunner::RunnerError;
using PRError = WorktreeRunner::PRError;

class GitBranchOperationsTest : public testing::RunnerRepositories {
 protected:
  GitWorktreeRunner runner_;
};

TEST_F(GitBranchOperationsTest, CommittingStagesEverythingAndRefusesABlankMessageOrACleanTree) {
  writeFile(app_ / "new", "x");
  const std::string hash = runner_.commitAll(app_.string(), "  add new \n");
  // The runner returns the hash trimmed, while the fixture's `git` keeps the newline.
  EXPECT_EQ(hash + "\n", git(app_, {"rev-parse", "HEAD"}));
  EXPECT_EQ(git(app_, {"log", "-1", "--format=%s"}), "add new\n");

  // Compared again at the end, to show that neither refused attempt made a commit.
  const std::string before = git(app_, {"rev-parse", "HEAD"});
  writeFile(app_ / "other", "y");
  try {
    runner_.commitAll(app_.string(), " \n\t ");
    ADD_FAILURE() << "committed";
  } catch (const RunnerError& error) {
    EXPECT_STREQ(error.what(), "git failed: Commit message is required");
  }
  EXPECT_EQ(git(app_, {"status", "--porcelain"}), "?? other\n");
  // Leaves the tree clean, which the next case needs in order to fail in `git commit`.
  fs::remove(app_ / "other");

  try {
    runner_.commitAll(app_.string(), "nothing");
    ADD_FAILURE() << "committed";
  } catch (const RunnerError& error) {
    EXPECT_THAT(error.description(), StartsWith("git failed: git commit: "));
    // Makes sure that some explanation follows the prefix, whatever git's wording.
    EXPECT_GT(error.description().size(), std::string("git failed: git commit: ").size());
  }
  EXPECT_EQ(git(app_, {"rev-parse", "HEAD"}), before);
  EXPECT_THROW(runner_.commitAll(path("gone").string(), "x"), PRError);
}

TEST_F(GitBranchOperationsTest, PushingNeedsABranchAndPrefersOrigin) {
  // With a second remote present, pushing to origin is a real choice.
  addRemote("upstream");
  git(app_, {"switch", "-q", "-c", "topic"});
  EXPECT_EQ(runner_.pushCurrentBranch(app_.string()), (WorktreeRunner::PushResult{PushKind::pushed, "origin"}));
  // The two leading spaces are git's mark for a branch that is not checked out.
  EXPECT_EQ(git(origin_, {"branch", "--list", "topic"}), "  topic\n");

  git(app_, {"switch", "-q", "--detach"});
  try {
    runner_.pushCurrentBranch(app_.string());
    ADD_FAILURE() << "pushed";
  } catch (const PRError& error) {
    EXPECT_STREQ(error.what(), "Worktree is in detached HEAD — open a branch first.");
  }
  git(app_, {"switch", "-q", "topic"});
  git(app_, {"remote", "remove", "origin"});
  git(app_, {"remote", "remove", "upstream"});
  // Having no remote is an ordinary result, not an exception, unlike the missing branch and the
  // missing folder.
  EXPECT_EQ(runner_.pushCurrentBranch(app_.string()).kind, PushKind::noRemote);
  try {
    runner_.pushCurrentBranch(path("gone").string());
    ADD_FAILURE() << "pushed";
  } catch (const PRError& error) {
    EXPECT_EQ(error.description(), "Worktree folder does not exist: " + path("gone").string());
  }
}

TEST_F(GitBranchOperationsTest, TheDefaultBranchComesFromOriginOnly) {
  EXPECT_EQ(runner_.defaultBranch(app_.string()), "main");
  git(app_, {"branch", "-q", "-m", "main", "master"});
  git(app_, {"push", "-q", "origin", "master"});
  // With origin/main gone, the search has to go on to its second candidate, master.
  git(app_, {"update-ref", "-d", "refs/remotes/origin/main"});
  EXPECT_EQ(runner_.defaultBranch(app_.string()), "master");
  // origin/master still exists here, so "trunk" shows that origin/HEAD is asked before the fixed
  // names.
  git(app_, {"symbolic-ref", "refs/remotes/origin/HEAD", "refs/remotes/origin/trunk"});
  git(app_, {"update-ref", "refs/remotes/origin/trunk", "HEAD"});
  EXPECT_EQ(runner_.defaultBranch(app_.string()), "trunk");
  git(app_, {"symbolic-ref", "--delete", "refs/remotes/origin/HEAD"});
  // The local branch master remains, yet no default is found: only origin's refs count.
  git(app_, {"update-ref", "-d", "refs/remotes/origin/master"});
  EXPECT_EQ(runner_.defaultBranch(app_.string()), std::nullopt);
}

TEST_F(GitBranchOperationsTest, BranchesAreListedNewestFirstAndRenamedOnlyOntoAFreeName) {
  git(app_, {"branch", "older"});
  writeFile(app_ / "n", "x");
  git(app_, {"switch", "-q", "-c", "newer"});
  git(app_, {"add", "n"});
  {
    // A far later committer date settles the order. Without it both commits could fall in the same
    // second and sort either way.
    testing::ScopedVariables later({{"GIT_COMMITTER_DATE", std::string("2030-01-01T00:00:00")}});
    git(app_, {"commit", "-q", "-m", "newer"});
  }
  const std::vector<std::string> branches = runner_.listBranches(app_.string());
  ASSERT_EQ(branches.size(), 3U);
  EXPECT_EQ(branches.front(), "newer");
  // "main" is taken, so the rename must fail and leave "older" in place for the next line.
  EXPECT_FALSE(runner_.renameBranchBlocking(app_.string(), "older", "main"));
  EXPECT_TRUE(runner_.renameBranchBlocking(app_.string(), "older", "oldest"));
  EXPECT_EQ(runner_.currentBranch(app_.string()), "newer");
  EXPECT_THAT(runner_.listBranches(path("gone").string()), ::testing::IsEmpty());
}

TEST_F(GitBranchOperationsTest, FetchingNeedsOneRemoteToChoose) {
  EXPECT_EQ(runner_.fetch(app_.string()), std::nullopt);
  git(app_, {"remote", "rename", "origin", "a"});
  addRemote("b");
  // "b" is a folder of nothing: fetching it would fail, so this text shows no fetch ran.
  fs::remove_all(path("b.git"));
  EXPECT_EQ(runner_.fetch(app_.string()), "multiple remotes and none named origin — fetch manually");
  git(app_, {"remote", "remove", "a"});
  // "b" is now the sole remote and is chosen, and its deleted folder makes git fail. A success
  // would turn into "" and miss the prefix.
  EXPECT_THAT(runner_.fetch(app_.string()).value_or(""), StartsWith("git fetch: "));
  git(app_, {"remote", "remove", "b"});
  EXPECT_EQ(runner_.fetch(app_.string()), "repository has no remote");
  EXPECT_EQ(runner_.fetch(path("gone").string()), "folder does not exist: " + path("gone").string());
}

TEST_F(GitBranchOperationsTest, StatusLinesKeepTheirColumnsAndTellUncommittedChanges) {
  EXPECT_EQ(runner_.hasUncommittedChanges(app_.string()), false);
  // The stand-by list {"x"} makes a missing value fail the test instead of passing as empty.
  EXPECT_THAT(runner_.changedFiles(app_.string()).value_or(std::vector<std::string>{"x"}), ::testing::IsEmpty());
  writeFile(app_ / "README", "changed\n");
  writeFile(app_ / "fresh", "x");
  EXPECT_THAT(runner_.changedFiles(app_.string()).value_or(std::vector<std::string>{}),
              ElementsAre(" M README", "?? fresh"));
  EXPECT_EQ(runner_.hasUncommittedChanges(app_.string()), true);
  // A folder outside any repository gives no value rather than false: unknown is not the same as
  // clean.
  fs::create_directories(path("plain"));
  EXPECT_EQ(runner_.hasUncommittedChanges(path("plain").string()), std::nullopt);
  EXPECT_EQ(runner_.hasUncommittedChanges(path("gone").string()), std::nullopt);
  EXPECT_EQ(runner_.changedFiles(path("plain").string()), std::nullopt);
}

}  // namespace
}  // namespace vorlix
