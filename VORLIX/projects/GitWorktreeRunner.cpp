/*
 * Holds what the runner's operations share: finding git and running it with a closed-off input, a
 * time limit and an output cap. It also has the status check and the task forms, which hand a
 * blocking operation to a pool thread and await its result. The result of a run is passed on
 * unjudged, so each caller has to test for success itself.
 */
#include "projects/GitWorktreeRunner.h"

#include <cstdint>
#include <functional>
#include <utility>

#include "base/AwaitBlocking.h"
#include "projects/GitRuns.h"

namespace vorlix {
namespace {

constexpr std::int64_t git_output_cap = 65536;
constexpr double status_timeout_seconds = 8;

}  // namespace

GitWorktreeRunner::GitWorktreeRunner(GitLocator locator) : locator_(std::move(locator)) {}

std::optional<std::string> GitWorktreeRunner::gitPath() const { return locator_.locate(); }

// For operations that report by throwing; those that answer with none or a message call gitPath
// and test it themselves.
std::string GitWorktreeRunner::requireGit() const {
  std::optional<std::string> git = gitPath();
  if (!git) throw RunnerError(RunnerError::Kind::gitNotFound, "");
  // The move is spelled out because returning the content of a local optional would otherwise copy
  // the string.
  return std::move(*git);
}

ProcessRunner::Result GitWorktreeRunner::runGit(const std::vector<std::string>& arguments, const std::string& git,
                                                double timeoutSeconds) {
  ProcessRunner::Spec spec;
  spec.launchPath = git;
  spec.arguments = arguments;
  // Empty, not ours: a git that asks for credentials must not read our terminal.
  spec.stdin = "";
  spec.timeout = timeoutSeconds;
  spec.outputCap = git_output_cap;
  return ProcessRunner::run(spec, ProcessRunner::OutputHandling::collect());
}

std::optional<bool> GitWorktreeRunner::hasUncommittedChanges(const std::string& folder) const {
  const std::optional<std::string> git = gitPath();
  // None means "unknown" and must not be read as "no changes", for instance before deleting a
  // folder.
  if (!git || !git_runs::isDirectory(folder)) return std::nullopt;
  const ProcessRunner::Result run = runGit({"-C", folder, "status", "--porcelain"}, *git, status_timeout_seconds);
  if (!git_runs::succeeded(run)) return std::nullopt;
  return !git_runs::trimmed(run.output).empty();
}

std::optional<std::string> GitWorktreeRunner::validateBranchName(std::string_view name) const {
  return brokenBranchRule(name);
}

// Each runs its blocking form on the user-initiated pool; the closures are
// std::functions, which have linkage, as everything in a coroutine frame.
Task<WorktreeRunner::CreateOutcome> GitWorktreeRunner::create(CreateInput input) {
  // Capturing `input` by reference works because the parameter is held by value in the coroutine
  // frame, which outlasts the await. The runner is captured as a bare pointer, so it must outlive
  // the task.
  const std::function<CreateOutcome()> run = [this, &input] { return createBlocking(input); };
  co_return co_await awaitBlocking(Qos::userInitiated, run);
}

Task<bool> GitWorktreeRunner::renameBranch(std::string folder, std::string oldName, std::string newName) {
  // The names are taken by value for the same reason: the caller's strings may be gone before the
  // pool thread reads them.
  const std::function<bool()> run = [this, &folder, &oldName, &newName] {
    return renameBranchBlocking(folder, oldName, newName);
  };
  co_return co_await awaitBlocking(Qos::userInitiated, run);
}

Task<std::string> GitWorktreeRunner::commitAllAsync(std::string folder, std::string message) const {
  // An exception from the blocking form is not handled here, so handling it is left to whoever
  // awaits.
  const std::function<std::string()> run = [this, &folder, &message] { return commitAll(folder, message); };
  co_return co_await awaitBlocking(Qos::userInitiated, run);
}

Task<WorktreeRunner::PushResult> GitWorktreeRunner::pushCurrentBranchAsync(std::string folder) const {
  const std::function<PushResult()> run = [this, &folder] { return pushCurrentBranch(folder); };
  co_return co_await awaitBlocking(Qos::userInitiated, run);
}

}  // namespace vorlix
