/*
 * Checks what each operation does when no git can be found: some throw, others answer none, false,
 * an empty list or a message. The fixture gives the runner a locator that finds nothing and puts a
 * decoy git on the process's PATH. After all the calls, the test looks for the decoy's mark and
 * for any folder left behind.
 */
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "base/testing/ScopedVariables.h"
#include "base/testing/TemporaryFolder.h"
#include "projects/GitWorktreeRunner.h"

namespace vorlix {
namespace {

namespace fs = std::filesystem;
using testing::writeFile;
using RunnerError = WorktreeRunner::RunnerError;

// Git is at none of the install places and nowhere `which` looks. A "git"
// that leaves a mark sits first on our own PATH: were any operation to run
// a git it found some other way, the mark would show it.
class GitWorktreeRunnerNoGitTest : public ::testing::Test {
 protected:
  // The locator gets its own PATH, naming only an empty folder, and one install place that is
  // never created. The process's PATH gets the decoy's folder in front and keeps the rest, so the
  // decoy script can still find `touch`.
  GitWorktreeRunnerNoGitTest()
      : runner_(GitLocator{{(root_.path() / "nowhere/git").string()},
                           std::map<std::string, std::string>{{"PATH", (root_.path() / "empty").string()}}}),
        path_({{"PATH", (root_.path() / "bin").string() + ":" + std::getenv("PATH")}}) {
    fs::create_directories(root_.path() / "empty");
    fs::create_directories(root_.path() / "bin");
    fs::create_directories(folder_);
    const fs::path decoy = root_.path() / "bin/git";
    // The mark's path is absolute, so it shows up at the same place whatever folder the decoy is
    // run in.
    writeFile(decoy, "#!/bin/sh\ntouch '" + mark_.string() + "'\n");
    ::chmod(decoy.c_str(), 0755);
  }

  // Passes only when the operation throws a RunnerError of kind gitNotFound with an empty message,
  // whose description supplies the text. An exception of another type is not caught here and fails
  // the test.
  static void expectGitNotFound(const std::function<void()>& operation) {
    try {
      operation();
      ADD_FAILURE() << "no error";
    } catch (const RunnerError& error) {
      EXPECT_EQ(error, RunnerError(RunnerError::Kind::gitNotFound, ""));
      EXPECT_EQ(error.description(), "git executable not found");
    }
  }

  // Must stay the first member: the paths, the locator and the PATH value below are all built from
  // it, and members are initialised in order of declaration.
  testing::TemporaryFolder root_;
  const fs::path folder_ = root_.path() / "app";
  const fs::path mark_ = root_.path() / "git-ran";
  GitWorktreeRunner runner_;

 private:
  testing::ScopedVariables path_;
};

TEST_F(GitWorktreeRunnerNoGitTest, EveryOperationSaysSoInItsOwnWayAndRunsNoGit) {
  const std::string folder = folder_.string();
  // Confirms the setup; if a git were found here, the checks below would mean nothing.
  EXPECT_EQ(runner_.gitPath(), std::nullopt);

  WorktreeRunner::CreateInput input;
  input.sourceFolder = folder;
  // The parent "worktrees" does not exist, so the check at the end can tell whether a failed
  // create made it.
  input.targetFolder = (root_.path() / "worktrees/fix").string();
  input.branchName = "fix";
  expectGitNotFound([&] { runner_.createBlocking(input); });
  expectGitNotFound([&] { runner_.removeWorktree(folder, input.targetFolder); });
  expectGitNotFound([&] { runner_.commitAll(folder, "work"); });
  expectGitNotFound([&] { runner_.pushCurrentBranch(folder); });

  // rollbackCreate is noexcept, so an error escaping it would end the whole test program. The
  // outcome claims a created branch and a folder, though neither exists.
  WorktreeRunner::CreateOutcome outcome;
  outcome.folderPath = input.targetFolder;
  outcome.branch = "fix";
  outcome.createdBranch = true;
  runner_.rollbackCreate(folder, outcome);

  // These answers look the same as for other failures, so a caller that needs the cause has to ask
  // gitPath.
  EXPECT_FALSE(runner_.renameBranchBlocking(folder, "a", "b"));
  EXPECT_EQ(runner_.hasUncommittedChanges(folder), std::nullopt);
  EXPECT_EQ(runner_.listWorktrees(folder), std::nullopt);
  EXPECT_EQ(runner_.currentBranch(folder), std::nullopt);
  EXPECT_EQ(runner_.defaultBranch(folder), std::nullopt);
  EXPECT_EQ(runner_.changedFiles(folder), std::nullopt);
  EXPECT_TRUE(runner_.listBranches(folder).empty());
  // For these two none means success, so a missing git has to come back as text.
  EXPECT_EQ(runner_.fetch(folder), "git executable not found");
  EXPECT_EQ(runner_.deleteBranch(folder, true, "fix"), "git executable not found");

  EXPECT_TRUE(fs::is_directory(folder_));
  EXPECT_FALSE(fs::exists(root_.path() / "worktrees"));
  EXPECT_FALSE(fs::exists(mark_)) << "a git ran";
}

}  // namespace
}  // namespace vorlix
