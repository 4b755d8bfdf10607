#include "projects/WorktreeRunner.h"

#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "base/testing/ManualMainQueue.h"

namespace vorlix {
namespace {

using RunnerError = WorktreeRunner::RunnerError;
using Kind = RunnerError::Kind;

TEST(WorktreeRunnerTest, FindsTheInstalledGit) {
  // Stops the test with a readable reason on a machine without git there, before the lookup is
  // blamed for it.
  ASSERT_TRUE(std::filesystem::is_regular_file("/usr/bin/git")) << "these tests need Debian's git";
  const std::optional<std::string> git = WorktreeRunner::gitExecutablePath();
  // The exact path is expected, so a git that the lookup meets earlier fails the test as well. An
  // empty answer compares as unequal and does not throw.
  EXPECT_EQ(git, "/usr/bin/git");
}

TEST(WorktreeRunnerTest, AnErrorDescribesItselfByItsCaseThenItsMessage) {
  // One row for each kind. Most put the message after a prefix, but branchAlreadyExists sets it
  // inside the sentence and gitNotFound has a fixed text.
  const struct {
    Kind kind;
    const char* message;
    const char* description;
  } cases[] = {
      {Kind::sourceNotFound, "(project gone)", "Source folder does not exist: (project gone)"},
      {Kind::sourceNotARepo, "/a", "Source folder is not a git repository: /a"},
      {Kind::targetAlreadyExists, "/b", "Target folder already exists: /b"},
      {Kind::branchAlreadyExists, "fix",
       "A branch named 'fix' already exists. Pick a different name, or use Manage Worktrees to attach to it "
       "instead."},
      {Kind::invalidBranchName, "Branch name is required", "Invalid branch name: Branch name is required"},
      {Kind::gitFailed, "Cannot remove the primary worktree", "git failed: Cannot remove the primary worktree"},
      {Kind::clonefileFailed, ".env", "Copying untracked files failed: .env"},
      {Kind::gitNotFound, "", "git executable not found"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.description);
    const RunnerError error(test.kind, test.message);
    EXPECT_EQ(error.description(), test.description);
    EXPECT_STREQ(error.what(), test.description);
    // The message must stay as it was given, without the prefix, because two errors are equal when
    // their kind and message are.
    EXPECT_EQ(error.message(), test.message);
  }
}

TEST(WorktreeRunnerTest, AFailedRunIsToldByWhatItSaidElseByHowItEnded) {
  // Builds a finished run; the flags default to false so that a row names only what it is about.
  const auto run = [](std::string out, std::string err, int exit, bool timedOut = false, bool startFailed = false) {
    ProcessRunner::Result result;
    result.output = std::move(out);
    result.stderrOutput = std::move(err);
    result.exitCode = exit;
    result.timedOut = timedOut;
    result.startFailed = startFailed;
    return result;
  };
  // The rows walk down the order of sources, each with the earlier ones blank. Error output of
  // "\n" trims to nothing, so " out \n" is told as "out". The time-out and start-failure rows
  // carry status -1 and must not come out as "exit -1".
  const struct {
    const char* name;
    ProcessRunner::Result result;
    std::string_view label;
    const char* text;
  } cases[] = {
      {"error output first", run("out", "  fatal: bad\n", 128), "", "fatal: bad"},
      {"then the output", run(" out \n", "\n", 1), "", "out"},
      {"then a time-out", run("", "", -1, true), "", "timed out"},
      {"then no start", run("", "", -1, false, true), "", "failed to start"},
      {"then the status", run("", " ", 3), "", "exit 3"},
      {"labelled", run("", "fatal: x", 128), "worktree add", "worktree add: fatal: x"},
      {"labelled status", run("", "", 2), "worktree remove", "worktree remove: exit 2"},
      {"labelled time-out", run("", "", -1, true), "worktree add", "worktree add: timed out"},
      {"exit 128 with a line of output", run("not a repo\n", "", 128), "", "not a repo"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(WorktreeRunner::describeFailure(test.label, test.result), test.text);
  }
}

TEST(WorktreeRunnerTest, TheStandInMakesRemovesAndRenamesNothing) {
  // Declared before the task handles, so it is destroyed after them.
  testing::ManualMainQueue queue;
  WorktreeRunner& runner = WorktreeRunner::installed();
  WorktreeRunner::CreateInput input;
  input.sourceFolder = "/src/app";
  input.targetFolder = "/src/app-worktrees/fix";
  input.branchName = "fix";
  TaskHandle<WorktreeRunner::CreateOutcome> created = spawn(runner.create(std::move(input)), TaskContext(queue));
  // The result is read only once the task is done; if the queue cannot get it there, the test ends
  // here.
  ASSERT_TRUE(queue.runUntil([&] { return created.isDone(); }));
  // Reading the result rethrows what the task threw. It is caught by hand, not with EXPECT_THROW,
  // because the kind and the message are compared too.
  try {
    static_cast<void>(created.result());
    ADD_FAILURE() << "made a worktree";
  } catch (const RunnerError& error) {
    EXPECT_EQ(error, RunnerError(Kind::gitFailed, "worktrees are not available yet"));
  }
  // This call blocks and throws straight to its caller, so the queue has no part in it.
  EXPECT_THROW(runner.removeWorktree("/src/app", "/src/app-worktrees/fix"), RunnerError);
  TaskHandle<bool> renamed = spawn(runner.renameBranch("/src/app", "a", "b"), TaskContext(queue));
  ASSERT_TRUE(queue.runUntil([&] { return renamed.isDone(); }));
  EXPECT_FALSE(renamed.result());
  for (const char* name : {"main", "fix/login", "-x", ""}) {
    EXPECT_EQ(runner.validateBranchName(name), "Branch names cannot be checked yet") << name;
  }
}

}  // namespace
}  // namespace vorlix
