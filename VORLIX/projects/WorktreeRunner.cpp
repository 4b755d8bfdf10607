#include "projects/WorktreeRunner.h"

#include <functional>
#include <utility>

#include "base/AwaitBlocking.h"
#include "base/MainThread.h"
#include "base/TrimmedText.h"
#include "projects/GitLocator.h"

namespace vorlix {
namespace {

// The message is a path, a branch name or a tool's output, depending on the kind. The switch has
// no default, so compilers can warn about a kind without a text.
std::string describe(WorktreeRunner::RunnerError::Kind kind, const std::string& message) {
  using Kind = WorktreeRunner::RunnerError::Kind;
  switch (kind) {
    case Kind::sourceNotFound: return "Source folder does not exist: " + message;
    case Kind::sourceNotARepo: return "Source folder is not a git repository: " + message;
    case Kind::targetAlreadyExists: return "Target folder already exists: " + message;
    case Kind::branchAlreadyExists:
      return "A branch named '" + message +
             "' already exists. Pick a different name, or use Manage Worktrees to attach to it instead.";
    case Kind::invalidBranchName: return "Invalid branch name: " + message;
    case Kind::gitFailed: return "git failed: " + message;
    case Kind::clonefileFailed: return "Copying untracked files failed: " + message;
    case Kind::gitNotFound: return "git executable not found";
  }
  return message;
}

// Until the worktree subsystem comes: nothing is made, removed or renamed.
class WorktreesUnavailable final : public WorktreeRunner {
 public:
  Task<CreateOutcome> create(CreateInput /*input*/) override {
    throw unavailable();
    // Not reached, but co_return is what makes this function a coroutine, so the throw above goes
    // to the task's promise instead of straight out of the call.
    co_return CreateOutcome{};
  }
  void removeWorktree(const std::string& /*primaryFolder*/, const std::string& /*worktreeFolder*/) override {
    throw unavailable();
  }
  // Has nothing to undo, since create above never yields an outcome.
  void rollbackCreate(const std::string& /*sourceFolder*/, const CreateOutcome& /*outcome*/) noexcept override {}
  Task<bool> renameBranch(std::string /*folder*/, std::string /*oldName*/, std::string /*newName*/) override {
    co_return false;
  }
  std::optional<std::string> validateBranchName(std::string_view /*name*/) const override {
    return "Branch names cannot be checked yet";
  }

 private:
  static RunnerError unavailable() { return {RunnerError::Kind::gitFailed, "worktrees are not available yet"}; }
};

// Chosen over the function above by the type of the kind. The last three kinds have fixed texts
// and ignore the message.
std::string describe(WorktreeRunner::PRError::Kind kind, const std::string& message) {
  using Kind = WorktreeRunner::PRError::Kind;
  switch (kind) {
    case Kind::folderMissing: return "Worktree folder does not exist: " + message;
    case Kind::pushFailed: return "git push failed: " + message;
    case Kind::createFailed: return "gh pr create failed: " + message;
    case Kind::mergeFailed: return "gh pr merge failed: " + message;
    case Kind::viewFailed: return "gh pr view failed: " + message;
    case Kind::unparseableOutput: return "Could not parse gh output: " + message;
    case Kind::ghNotFound: return "`gh` CLI not found. Install with `brew install gh`, then `gh auth login`.";
    case Kind::noBranch: return "Worktree is in detached HEAD — open a branch first.";
    case Kind::noRemote: return "Repo has no remote to push to. Add `origin` and try again.";
  }
  return message;
}

WorktreeRunner* installed_runner = nullptr;

}  // namespace

// The description is built from the members because the parameter has been moved from by then.
// Members are initialized in the order of their declaration, so kind_ and message_ must be
// declared before description_.
WorktreeRunner::RunnerError::RunnerError(Kind kind, std::string message)
    : kind_(kind), message_(std::move(message)), description_(describe(kind_, message_)) {}

WorktreeRunner::PRError::PRError(Kind kind, std::string message)
    : kind_(kind), message_(std::move(message)), description_(describe(kind_, message_)) {}

// Takes the strings by value so that the coroutine's frame owns them. The function below refers to
// those copies, and they live on while the coroutine is suspended; the runner itself must also
// outlive the task.
Task<void> WorktreeRunner::removeWorktreeAsync(std::string primaryFolder, std::string worktreeFolder) {
  // A std::function, which has linkage, as everything in a coroutine frame.
  const std::function<void()> remove = [this, &primaryFolder, &worktreeFolder] {
    removeWorktree(primaryFolder, worktreeFolder);
  };
  co_await awaitBlocking(Qos::userInitiated, remove);
}

WorktreeRunner& WorktreeRunner::installed() {
  assertMainThread("WorktreeRunner::installed");
  static WorktreesUnavailable stand_in;
  return installed_runner != nullptr ? *installed_runner : stand_in;
}

void WorktreeRunner::install(WorktreeRunner* runner) {
  assertMainThread("WorktreeRunner::install");
  installed_runner = runner;
}

std::optional<std::string> WorktreeRunner::gitExecutablePath() { return GitLocator::system().locate(); }

// Takes the first source that says something: error output, normal output, then how the run ended.
// A run that timed out after writing to stderr is thus described by that text. A silent run with
// exit code 128 and the label "git fetch" gives "git fetch: exit 128"; without a label only "exit
// 128" remains.
std::string WorktreeRunner::describeFailure(std::string_view label, const ProcessRunner::Result& run) {
  std::string detail;
  if (std::optional<std::string> error = trimmedNonEmpty(run.stderrOutput)) {
    detail = std::move(*error);
  } else if (std::optional<std::string> output = trimmedNonEmpty(run.output)) {
    detail = std::move(*output);
  } else if (run.timedOut) {
    detail = "timed out";
  } else if (run.startFailed) {
    detail = "failed to start";
  } else {
    detail = "exit " + std::to_string(run.exitCode);
  }
  return label.empty() ? detail : std::string(label) + ": " + detail;
}

}  // namespace vorlix
