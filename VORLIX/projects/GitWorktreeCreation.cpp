/*
 * Adds a git worktree for a branch, copies the untracked and ignored files the globs ask for into
 * it, pushes the branch on request, and can undo the creation. createBlocking makes its checks
 * before it writes, then adds the worktree, copies and pushes in that order, because copying
 * relies on the tracked files being in place already. Failed checks and a failed add throw
 * RunnerError, while failed copies and pushes are recorded in the outcome. rollbackCreate later
 * reads that outcome to know which folder to remove and whether the branch was made here.
 */
#include <cstdint>
#include <filesystem>
#include <algorithm>
#include <set>
#include <system_error>

#include "base/TrimmedText.h"
#include "base/TextCase.h"
#include "projects/GitRuns.h"
#include "projects/GitWorktreeRunner.h"

namespace vorlix {
namespace {

namespace fs = std::filesystem;
using git_runs::finishedInTime;
using git_runs::succeeded;

// Each limit bounds a single run and not the whole creation: the add limit starts afresh for the
// fallback attach, the listing limit for each listing and the copy limit for each entry.
constexpr double worktree_add_timeout_seconds = 120;
constexpr double listing_timeout_seconds = 5;
constexpr double remote_timeout_seconds = 5;
constexpr double push_timeout_seconds = 120;
constexpr double copy_timeout_seconds = 30;
constexpr double rollback_branch_delete_seconds = 15;

// Makes the parent of `path` when it has one and it is missing.
void makeParent(const fs::path& path) {
  // A bare name such as "x" has an empty parent, and there is nothing to make.
  const fs::path parent = path.parent_path();
  if (!parent.empty() && !fs::exists(parent)) fs::create_directories(parent);
}

// The untracked, then the ignored entries of the source the globs take,
// each once.
std::vector<std::string> copyCandidates(const std::string& source, const std::vector<std::string>& globs,
                                        const std::string& git) {
  // The first listing gives untracked files that are not ignored, the second the ignored ones.
  // --directory reports a wholly ignored folder as one entry such as "node_modules/", so it is
  // matched and copied as a unit.
  const std::vector<std::vector<std::string>> listings = {
      {"-C", source, "ls-files", "--others", "--exclude-standard"},
      {"-C", source, "ls-files", "--others", "--ignored", "--exclude-standard", "--directory"},
  };
  std::vector<std::string> candidates;
  std::set<std::string> taken;
  for (const std::vector<std::string>& arguments : listings) {
    const ProcessRunner::Result run = GitWorktreeRunner::runGit(arguments, git, listing_timeout_seconds);
    // A listing that did not start or ran out of time is passed over, and the other one still
    // counts.
    if (!finishedInTime(run)) continue;
    for (std::string& line : git_runs::nonEmptyLines(run.output)) {
      if (taken.contains(line) || !WorktreeRunner::pathMatchesAnyGlob(line, globs)) continue;
      // insert copies the line before push_back moves it away; the other way round the set would
      // record a moved-from string.
      taken.insert(line);
      candidates.push_back(std::move(line));
    }
  }
  return candidates;
}

// The file system's own copy; links stay links.
bool plainCopy(const fs::path& source, const fs::path& destination) {
  std::error_code error;
  makeParent(destination);
  fs::copy(source, destination, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
  return !error;
}

}  // namespace

WorktreeRunner::CreateOutcome GitWorktreeRunner::createBlocking(const CreateInput& input) const {
  using Kind = RunnerError::Kind;
  // The name is checked first since that needs neither git nor the disk.
  if (std::optional<std::string> rule = brokenBranchRule(input.branchName)) throw RunnerError(Kind::invalidBranchName, *rule);
  const std::string git = requireGit();
  if (!git_runs::isDirectory(input.sourceFolder)) throw RunnerError(Kind::sourceNotFound, input.sourceFolder);
  const std::optional<std::string> top = git_runs::topLevel(git, input.sourceFolder);
  if (!top) throw RunnerError(Kind::sourceNotARepo, input.sourceFolder);
  std::error_code error;
  // Looks at the entry itself, so a link whose target is gone also counts as a taken target.
  if (fs::exists(fs::symlink_status(input.targetFolder, error))) {
    throw RunnerError(Kind::targetAlreadyExists, input.targetFolder);
  }
  // Made only after the checks above, so a request they refuse leaves no new folders behind.
  makeParent(input.targetFolder);

  std::vector<std::string> add = {"-C", *top, "worktree", "add", "-b", input.branchName, input.targetFolder};
  // With no base ref, or a blank one, git starts the branch at the repository's current HEAD.
  if (input.baseRef && trimmedNonEmpty(*input.baseRef)) add.emplace_back(trimmingBlanks(*input.baseRef));
  const ProcessRunner::Result added = runGit(add, git, worktree_add_timeout_seconds);
  CreateOutcome outcome;
  // rollbackCreate deletes the branch only when this is true, so it must stay false for a branch
  // that was merely attached.
  outcome.createdBranch = succeeded(added);
  if (!outcome.createdBranch) {
    // Both phrases are needed, as in "a branch named 'kept' already exists"; any other failure is
    // reported with git's own text.
    const std::string said = lowercased(added.stderrOutput);
    if (!said.contains("already exists") || !said.contains("branch")) {
      throw RunnerError(Kind::gitFailed, describeFailure("worktree add", added));
    }
    // Without -b git checks out the existing branch where it stands, so the base ref plays no part
    // here.
    const ProcessRunner::Result attached =
        runGit({"-C", *top, "worktree", "add", input.targetFolder, input.branchName}, git, worktree_add_timeout_seconds);
    // This fails, for one, when another worktree has the branch checked out, as git allows a
    // branch in one worktree at a time.
    if (!succeeded(attached)) throw RunnerError(Kind::branchAlreadyExists, input.branchName);
  }

  EnvCopy copy = copyEnvFiles(input.sourceFolder, input.targetFolder, input.envCopyGlobs, git);
  outcome.folderPath = input.targetFolder;
  outcome.branch = input.branchName;
  outcome.copiedFiles = std::move(copy.copiedFiles);
  outcome.nonClonefileCount = copy.nonClonefileCount;
  outcome.failedCopies = std::move(copy.failedCopies);
  // A push that fails is returned as a result and not thrown, so the finished worktree is kept.
  outcome.pushResult = input.pushToRemote ? pushBranch(input.branchName, *top, git) : PushResult{};
  return outcome;
}

GitWorktreeRunner::EnvCopy GitWorktreeRunner::copyEnvFiles(const std::string& source, const std::string& target,
                                                           const std::vector<std::string>& globs,
                                                           const std::string& git) {
  EnvCopy copy;
  if (globs.empty()) return copy;
  for (const std::string& candidate : copyCandidates(source, globs, git)) {
    // A listed folder ends in "/"; without it, its parent is the parent folder.
    const std::string_view entry = std::string_view(candidate).substr(0, candidate.find_last_not_of('/') + 1);
    // ls-files prints paths relative to the folder it runs in, so the same entry can be joined to
    // source and target.
    const fs::path from = fs::path(source) / entry;
    const fs::path to = fs::path(target) / entry;
    std::error_code error;
    // Whatever the checkout put there wins over the source's copy.
    if (fs::exists(fs::symlink_status(to, error))) continue;
    try {
      makeParent(to);
      cloneCopy(from.string(), to.string());
      copy.copiedFiles.push_back(candidate);
    } catch (const std::exception&) {
      if (plainCopy(from, to)) {
        copy.copiedFiles.push_back(candidate);
        // Counts the entries that needed the fallback; they are in copiedFiles as well.
        ++copy.nonClonefileCount;
      } else {
        copy.failedCopies.push_back(candidate);
      }
    }
  }
  return copy;
}

void GitWorktreeRunner::cloneCopy(const std::string& source, const std::string& destination) {
  constexpr std::int64_t output_cap = 65536;
  ProcessRunner::Spec spec;
  spec.launchPath = "/bin/cp";
  // -p keeps modes and times, and -R takes a folder with all its contents.
  spec.arguments = {"-pR", source, destination};
  spec.stdin = "";
  spec.timeout = copy_timeout_seconds;
  spec.outputCap = output_cap;
  spec.mergeStderr = true;
  const ProcessRunner::Result run = ProcessRunner::run(spec, ProcessRunner::OutputHandling::collect());
  if (succeeded(run)) return;
  std::error_code ignored;
  // A half-made copy has to go before the throw: the caller falls back to plainCopy, whose
  // fs::copy reports an error for files that already exist.
  fs::remove_all(destination, ignored);
  throw RunnerError(RunnerError::Kind::clonefileFailed, describeFailure("cp -pR", run));
}

std::optional<std::string> GitWorktreeRunner::pickRemote(const std::string& repository, const std::string& git) {
  const ProcessRunner::Result run = runGit({"-C", repository, "remote"}, git, remote_timeout_seconds);
  if (!finishedInTime(run)) return std::nullopt;
  const std::vector<std::string> remotes = git_runs::nonEmptyLines(run.output);
  // origin wins among any number of remotes. Otherwise a lone "upstream" is used, while "upstream"
  // and "fork" together give none, as nothing tells which is meant.
  if (std::ranges::find(remotes, "origin") != remotes.end()) return "origin";
  if (remotes.size() == 1) return remotes.front();
  return std::nullopt;
}

WorktreeRunner::PushResult GitWorktreeRunner::pushBranch(const std::string& branch, const std::string& repository,
                                                         const std::string& git) {
  const std::optional<std::string> remote = pickRemote(repository, git);
  if (!remote) return {PushResult::Kind::noRemote};
  const ProcessRunner::Result run =
      runGit({"-C", repository, "push", "-u", *remote, branch}, git, push_timeout_seconds);
  if (succeeded(run)) return {PushResult::Kind::pushed, *remote};
  return {PushResult::Kind::failed, *remote, describeFailure("", run)};
}

void GitWorktreeRunner::rollbackCreate(const std::string& repository, const CreateOutcome& outcome) noexcept {
  try {
    const std::optional<std::string> git = gitPath();
    if (!git) return;
    try {
      // The worktree goes first because git refuses to delete a branch that a worktree has checked
      // out.
      removeWorktree(repository, outcome.folderPath);
    } catch (const std::exception&) {
      // Undoing is best effort: the branch below still goes.
    }
    if (!outcome.createdBranch) return;
    if (const std::optional<std::string> top = git_runs::topLevel(*git, repository)) {
      // -D deletes the branch even when it has commits that are not merged, where -d would refuse.
      runGit({"-C", *top, "branch", "-D", outcome.branch}, *git, rollback_branch_delete_seconds);
    }
  } catch (const std::exception&) {
    // Never fails: what could not be undone stays.
  }
}

}  // namespace vorlix
