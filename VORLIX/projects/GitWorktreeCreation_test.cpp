/*
 * Runs createBlocking and rollbackCreate against real repositories from the shared fixture and
 * checks the results with git and the file system. inputFor builds a plain request, and each test
 * changes the one or two fields it is about. Successful creations are judged by the returned
 * outcome together with what git lists or what the worktree contains; refusals by the kind and
 * text of the RunnerError.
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
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using testing::readFile;
using testing::writeFile;
using Kind = WorktreeRunner::RunnerError::Kind;
using PushKind = WorktreeRunner::PushResult::Kind;

class GitWorktreeCreationTest : public testing::RunnerRepositories {
 protected:
  // The target lies in a "worktrees" folder that createBlocking makes when it is missing. Base
  // ref, globs and pushing keep their defaults, so a test that sets none of them exercises the
  // bare worktree add.
  WorktreeRunner::CreateInput inputFor(const std::string& branch) {
    WorktreeRunner::CreateInput input;
    input.sourceFolder = app_.string();
    input.targetFolder = path("worktrees/" + branch).string();
    input.branchName = branch;
    return input;
  }
  std::string worktreeList() { return git(app_, {"worktree", "list", "--porcelain"}); }
  bool hasBranch(const std::string& branch) {
    // git prints nothing for a name it does not know, so emptiness is the answer. The output
    // itself can carry a marker before the name and is not compared.
    return !git(app_, {"branch", "--list", branch}).empty();
  }

  GitWorktreeRunner runner_;
};

TEST_F(GitWorktreeCreationTest, ANewBranchGetsAWorktreeThatGitLists) {
  const WorktreeRunner::CreateOutcome outcome = runner_.createBlocking(inputFor("fix"));
  EXPECT_TRUE(outcome.createdBranch);
  EXPECT_EQ(outcome.folderPath, path("worktrees/fix").string());
  EXPECT_EQ(outcome.branch, "fix");
  // Without a request to push, the result keeps its default kind.
  EXPECT_EQ(outcome.pushResult.kind, PushKind::notRequested);
  // The closing line break makes the whole path match, so a worktree whose name merely begins with
  // "fix" would not pass.
  EXPECT_THAT(worktreeList(), HasSubstr("worktree " + path("worktrees/fix").string() + "\n"));
  EXPECT_THAT(worktreeList(), HasSubstr("branch refs/heads/fix\n"));
}

TEST_F(GitWorktreeCreationTest, AnExistingBranchIsAttachedAndARollbackKeepsItWhileItDeletesACreatedOne) {
  // The branch exists before the creation, so the add with -b fails and the second add attaches
  // it.
  git(app_, {"branch", "kept"});
  const WorktreeRunner::CreateOutcome attached = runner_.createBlocking(inputFor("kept"));
  EXPECT_FALSE(attached.createdBranch);
  runner_.rollbackCreate(app_.string(), attached);
  EXPECT_FALSE(fs::exists(attached.folderPath));
  EXPECT_TRUE(hasBranch("kept"));

  const WorktreeRunner::CreateOutcome created = runner_.createBlocking(inputFor("made"));
  ASSERT_TRUE(created.createdBranch);
  runner_.rollbackCreate(app_.string(), created);
  EXPECT_FALSE(fs::exists(created.folderPath));
  EXPECT_FALSE(hasBranch("made"));
  // git's own list is checked too, since a deleted folder can remain registered as a worktree.
  EXPECT_THAT(worktreeList(), Not(HasSubstr("worktrees/")));
}

TEST_F(GitWorktreeCreationTest, ABlankBaseRefAddsNoArgumentAndARemoteRefStartsTheBranch) {
  WorktreeRunner::CreateInput blank = inputFor("blank");
  // Passed on as it is, this would be a ref git cannot resolve, and the creation would fail.
  blank.baseRef = "   ";
  EXPECT_TRUE(runner_.createBlocking(blank).createdBranch);

  // The extra commit is not pushed, so main moves ahead of origin/main. Without that difference
  // the two comparisons below could not tell which ref the branch started from.
  writeFile(app_ / "later", "x");
  git(app_, {"add", "later"});
  git(app_, {"commit", "-q", "-m", "later"});
  git(app_, {"fetch", "-q", "origin"});
  WorktreeRunner::CreateInput remote = inputFor("from-origin");
  // The blanks around the name check that the ref is trimmed before git gets it.
  remote.baseRef = " origin/main ";
  runner_.createBlocking(remote);
  EXPECT_EQ(git(app_, {"rev-parse", "from-origin"}), git(app_, {"rev-parse", "origin/main"}));
  EXPECT_NE(git(app_, {"rev-parse", "from-origin"}), git(app_, {"rev-parse", "main"}));
}

TEST_F(GitWorktreeCreationTest, UntrackedEnvFilesAndIgnoredFoldersAreCopiedOnceAndTrackedNamesSkipped) {
  writeFile(app_ / ".env", "TOP=1\n");
  fs::create_directories(app_ / "apps/web");
  writeFile(app_ / "apps/web/.env", "WEB=1\n");
  fs::create_directories(app_ / "node_modules/left-pad");
  writeFile(app_ / "node_modules/left-pad/index.js", "pad\n");
  // A link inside the copied folder shows whether links are kept or replaced by what they point
  // to.
  fs::create_symlink("left-pad", app_ / "node_modules/pad");
  // Tracked under a name the globs take: the new worktree has it already.
  fs::create_directories(app_ / "config");
  writeFile(app_ / "config/app.json", "{}\n");
  git(app_, {"add", "config/app.json"});
  git(app_, {"commit", "-q", "-m", "config"});
  // The edit to the tracked file stays uncommitted. ls-files --others does not list tracked files,
  // so the worktree must end up with the committed "{}".
  writeFile(app_ / "config/app.json", "{\"local\":1}\n");
  writeFile(app_ / "app.json", "{}\n");

  WorktreeRunner::CreateInput input = inputFor("env");
  input.envCopyGlobs = {".env", "node_modules", "config/*.json"};
  const WorktreeRunner::CreateOutcome outcome = runner_.createBlocking(input);

  // The order is that of the two listings, untracked before ignored. node_modules/ is one entry
  // with its slash because git reports the folder as a whole.
  EXPECT_THAT(outcome.copiedFiles, ElementsAre(".env", "apps/web/.env", "node_modules/"));
  EXPECT_THAT(outcome.failedCopies, IsEmpty());
  // Zero means cp handled every entry and the fallback copy was not needed.
  EXPECT_EQ(outcome.nonClonefileCount, 0);
  const fs::path worktree = outcome.folderPath;
  EXPECT_EQ(readFile(worktree / "apps/web/.env"), "WEB=1\n");
  EXPECT_EQ(readFile(worktree / "node_modules/left-pad/index.js"), "pad\n");
  EXPECT_TRUE(fs::is_symlink(worktree / "node_modules/pad"));
  EXPECT_EQ(readFile(worktree / "config/app.json"), "{}\n");
  EXPECT_FALSE(fs::exists(worktree / "app.json"));
}

TEST_F(GitWorktreeCreationTest, PublishingPicksOriginOrTheOnlyRemote) {
  WorktreeRunner::CreateInput input = inputFor("published");
  input.pushToRemote = true;
  EXPECT_EQ(runner_.createBlocking(input).pushResult, (WorktreeRunner::PushResult{PushKind::pushed, "origin"}));
  // Asks the remote repository itself, so the outcome's word is not the only evidence.
  EXPECT_THAT(git(origin_, {"branch", "--list", "published"}), HasSubstr("published"));

  // Renaming leaves a single remote that is not called origin, which is the second way to be
  // picked.
  git(app_, {"remote", "rename", "origin", "upstream"});
  input = inputFor("to-upstream");
  input.pushToRemote = true;
  EXPECT_EQ(runner_.createBlocking(input).pushResult, (WorktreeRunner::PushResult{PushKind::pushed, "upstream"}));

  // With "upstream" and "fork" there is neither an origin nor a lone remote. The creation still
  // succeeds and reports that no remote was chosen.
  addRemote("fork");
  input = inputFor("nowhere");
  input.pushToRemote = true;
  EXPECT_EQ(runner_.createBlocking(input).pushResult.kind, PushKind::noRemote);
}

TEST_F(GitWorktreeCreationTest, EachRefusalIsDescribedInItsOwnWords) {
  // One folder exists outside any repository and the other occupies the target of
  // inputFor("taken"), so each case trips exactly one check.
  fs::create_directories(path("plain"));
  fs::create_directories(path("worktrees/taken"));
  WorktreeRunner::CreateInput missing = inputFor("x");
  missing.sourceFolder = path("gone").string();
  WorktreeRunner::CreateInput plain = inputFor("x");
  plain.sourceFolder = path("plain").string();
  const struct {
    const char* name;
    WorktreeRunner::CreateInput input;
    Kind kind;
    std::string description;
  } cases[] = {
      {"bad name", inputFor("a..b"), Kind::invalidBranchName, "Invalid branch name: Cannot contain '..'"},
      {"no source", missing, Kind::sourceNotFound, "Source folder does not exist: " + path("gone").string()},
      {"not a repository", plain, Kind::sourceNotARepo,
       "Source folder is not a git repository: " + path("plain").string()},
      {"target taken", inputFor("taken"), Kind::targetAlreadyExists,
       "Target folder already exists: " + path("worktrees/taken").string()},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    try {
      runner_.createBlocking(test.input);
      // Without this, a creation that wrongly succeeds would skip the catch block and the case
      // would pass unnoticed.
      ADD_FAILURE() << "created";
    } catch (const WorktreeRunner::RunnerError& error) {
      EXPECT_EQ(error.kind(), test.kind);
      EXPECT_EQ(error.description(), test.description);
    }
  }
}

TEST_F(GitWorktreeCreationTest, ANameGitRefusesForItsOwnReasonCarriesGitsText) {
  // Valid by the rules, but git takes no component ending in ".lock".
  try {
    // The name passes brokenBranchRule, so the refusal comes from worktree add. git's text does
    // not say that a branch already exists, so no attach is tried.
    runner_.createBlocking(inputFor("a.lock/b"));
    ADD_FAILURE() << "created";
  } catch (const WorktreeRunner::RunnerError& error) {
    EXPECT_EQ(error.kind(), Kind::gitFailed);
    EXPECT_THAT(error.description(), HasSubstr("git failed: worktree add: "));
    EXPECT_THAT(error.description(), HasSubstr("a.lock/b"));
  }
}

TEST_F(GitWorktreeCreationTest, AnAttachThatFailsTooSaysTheBranchExists) {
  git(app_, {"branch", "busy"});
  // Attaches the existing branch, which leaves it checked out in worktrees/busy.
  runner_.createBlocking(inputFor("busy"));
  WorktreeRunner::CreateInput again = inputFor("busy");
  // A fresh target gets past the check for a taken folder, so the failure has to come from git: -b
  // fails because the branch exists, and the attach because it is in use.
  again.targetFolder = path("worktrees/busy-2").string();
  try {
    runner_.createBlocking(again);
    ADD_FAILURE() << "created";
  } catch (const WorktreeRunner::RunnerError& error) {
    EXPECT_EQ(error, WorktreeRunner::RunnerError(Kind::branchAlreadyExists, "busy"));
  }
}

}  // namespace
}  // namespace vorlix
