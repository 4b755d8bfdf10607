/*
 * Runs listing, removal and branch deletion against real repositories and checks the result both
 * on disk and in git's own output. Worktrees are added with git directly, so the runner meets
 * state it did not create. The refusal cases need no repository: they are a table of paths checked
 * under a made-up home folder.
 */
#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/testing/TemporaryFolder.h"
#include "projects/GitWorktreeRunner.h"
#include "projects/testing/RunnerRepositories.h"

namespace vorlix {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testing::writeFile;
using RunnerError = WorktreeRunner::RunnerError;

class GitWorktreeRemovalTest : public testing::RunnerRepositories {
 protected:
  // The branch and the folder's last part share one name, and the new branch starts at the
  // checkout's current commit.
  std::string addWorktree(const std::string& branch) {
    const std::string folder = path("worktrees/" + branch).string();
    git(app_, {"worktree", "add", "-q", "-b", branch, folder});
    return folder;
  }

  GitWorktreeRunner runner_;
};

TEST_F(GitWorktreeRemovalTest, AListingNamesTheMainCheckoutFirstAndEveryWorktree) {
  const std::string fix = addWorktree("fix");
  // A detached worktree is on no branch, so its entry is expected with an empty branch.
  git(app_, {"worktree", "add", "-q", "--detach", path("worktrees/probe").string()});
  const auto listed = runner_.listWorktrees(app_.string());
  ASSERT_TRUE(listed);
  EXPECT_EQ(*listed, (std::vector<WorktreeRunner::WorktreeInfo>{{fs::canonical(app_).string(), "main", true},
                                                                  {fix, "fix", false},
                                                                  {path("worktrees/probe").string(), {}, false}}));
  // A missing folder gives none, not an empty list.
  EXPECT_EQ(runner_.listWorktrees(path("gone").string()), std::nullopt);
}

TEST_F(GitWorktreeRemovalTest, AWorktreeGoesWithItsFolderAlsoWhenGitForgotItOrTheCheckoutIsGone) {
  const std::string listed = addWorktree("listed");
  // An untracked file makes git refuse a plain removal, so this passes only because of "--force".
  writeFile(fs::path(listed) / "scratch", "x");
  runner_.removeWorktree(app_.string(), listed);
  EXPECT_FALSE(fs::exists(listed));
  EXPECT_THAT(git(app_, {"worktree", "list"}), Not(HasSubstr("listed")));

  const std::string pruned = addWorktree("pruned");
  // Deleting git's record while the folder stays brings up the "is not a working tree" failure,
  // which removal has to tolerate.
  fs::remove_all(app_ / ".git/worktrees/pruned");
  runner_.removeWorktree(app_.string(), pruned);
  EXPECT_FALSE(fs::exists(pruned));

  const std::string orphan = addWorktree("orphan");
  // With the whole checkout gone, git has nowhere to run, and the folder must go without it.
  fs::remove_all(app_);
  runner_.removeWorktree(app_.string(), orphan);
  EXPECT_FALSE(fs::exists(orphan));

  // Neither checkout nor worktree exists here, so repeating a removal is harmless.
  EXPECT_NO_THROW(runner_.removeWorktree(app_.string(), path("never").string()));
}

// The runner keeps nothing between calls, so threads may share it.
TEST_F(GitWorktreeRemovalTest, ManyThreadsAskOneRunnerAtOnce) {
  const std::string fix = addWorktree("fix");
  // The untracked file is what makes hasUncommittedChanges answer true in every round.
  writeFile(fs::path(fix) / "draft", "x");
  std::vector<std::jthread> threads;
  std::atomic<int> wrong = 0;
  for (int thread = 0; thread < 6; ++thread) {
    threads.emplace_back([&] {
      for (int round = 0; round < 3; ++round) {
        const auto listed = runner_.listWorktrees(app_.string());
        // Two entries: the main checkout and "fix".
        if (!listed || listed->size() != 2) ++wrong;
        if (runner_.hasUncommittedChanges(fix) != true) ++wrong;
        if (runner_.currentBranch(fix) != "fix") ++wrong;
      }
    });
  }
  // Clearing joins the threads, so the count is final when it is read. It must also happen before
  // the end of the scope, because `wrong` is declared after `threads` and is destroyed first.
  threads.clear();
  EXPECT_EQ(wrong.load(), 0);
}

// Only the predicate is asked: a regression must never reach a deleting call.
TEST(GitWorktreeRemovalRefusalTest, TheRootTheCheckoutItsParentsAndTheHomeFolderAreRefused) {
  // "/src/.." collapses to the root and is refused, while "/src/app-fix" only shares leading text
  // with the checkout and is allowed. Folders inside the checkout or the home folder are allowed
  // too.
  const struct {
    const char* folder;
    bool refused;
  } cases[] = {{"/", true}, {"/.", true}, {"/src/..", true}, {"/src", true}, {"/src/app", true},
               {"/src/app/", true}, {"/src/app/.", true}, {"/src/app/../app", true}, {"/src/app-fix", false},
               {"/src/app/sub", false}, {"/other", false}, {"/home/u", true}, {"/home/u/", true},
               {"/home/u/w", false}};
  // The predicate reads HOME at each call, so it has to be set before the loop.
  testing::ScopedVariables homeOfU({{"HOME", std::string("/home/u")}});
  for (const auto& test : cases) {
    SCOPED_TRACE(test.folder);
    EXPECT_EQ(GitWorktreeRunner::refusesToDelete(test.folder, "/src/app"), test.refused);
  }
}

TEST_F(GitWorktreeRemovalTest, AnUnmergedBranchIsKeptUnlessForced) {
  const std::string side = addWorktree("side");
  writeFile(fs::path(side) / "new", "x");
  git(side, {"add", "new"});
  git(side, {"commit", "-q", "-m", "side work"});
  // Git will not delete a branch that a worktree has checked out, even when forced, so the
  // worktree goes first.
  runner_.removeWorktree(app_.string(), side);

  const std::optional<std::string> refused = runner_.deleteBranch(app_.string(), false, "side");
  ASSERT_TRUE(refused);
  // "side work" is a commit on "side" alone, which is why the unforced deletion is turned down.
  EXPECT_THAT(*refused, HasSubstr("not fully merged"));
  EXPECT_EQ(runner_.deleteBranch(app_.string(), true, "side"), std::nullopt);
  EXPECT_EQ(git(app_, {"branch", "--list", "side"}), "");

  // This folder exists but belongs to no repository, so the call ends before any branch command is
  // run.
  fs::create_directories(path("plain"));
  EXPECT_EQ(runner_.deleteBranch(path("plain").string(), true, "side"), "not a git repository: " + path("plain").string());
}

}  // namespace
}  // namespace vorlix
