/*
 * Carries out branch, fetch, status, commit and push work by running git with a time limit per
 * command and reading its output. Queries report trouble as an empty list or no value, and `fetch`
 * returns an error text, or nothing on success. `commitAll` and `pushCurrentBranch` throw instead,
 * so their callers must be ready to catch. Nothing is remembered between calls: git is looked up
 * and the repository asked afresh.
 */
#include <algorithm>
#include <ranges>

#include "projects/GitRuns.h"
#include "projects/GitWorktreeRunner.h"

namespace vorlix {
namespace {

using git_runs::finishedInTime;
using git_runs::isDirectory;
using git_runs::succeeded;

constexpr double quick_timeout_seconds = 5;
constexpr double verify_timeout_seconds = 4;
constexpr double rename_timeout_seconds = 8;
constexpr double changes_timeout_seconds = 8;
// Fetching gets the longest limit, as it may wait on a network; a commit may have to wait for
// hooks.
constexpr double fetch_timeout_seconds = 120;
constexpr double stage_timeout_seconds = 30;
constexpr double commit_timeout_seconds = 60;

}  // namespace

// Limiting the refs to refs/heads keeps remote-tracking branches out. An empty list can mean no
// git, an unfinished run or no branches; the caller cannot tell which.
std::vector<std::string> GitWorktreeRunner::listBranches(const std::string& repository) const {
  const std::optional<std::string> git = gitPath();
  if (!git) return {};
  const ProcessRunner::Result run = runGit(
      {"-C", repository, "for-each-ref", "--sort=-committerdate", "--format=%(refname:short)", "refs/heads"}, *git,
      quick_timeout_seconds);
  if (!finishedInTime(run)) return {};
  return git_runs::nonEmptyLines(run.output);
}

bool GitWorktreeRunner::renameBranchBlocking(const std::string& repository, const std::string& oldName,
                                             const std::string& newName) const {
  const std::optional<std::string> git = gitPath();
  if (!git || !isDirectory(repository)) return false;
  // "-m" refuses a name already taken, where "-M" would overwrite that branch.
  return succeeded(runGit({"-C", repository, "branch", "-m", oldName, newName}, *git, rename_timeout_seconds));
}

std::optional<std::string> GitWorktreeRunner::fetch(const std::string& folder) const {
  const std::optional<std::string> git = gitPath();
  if (!git) return "git executable not found";
  if (!isDirectory(folder)) return "folder does not exist: " + folder;
  const ProcessRunner::Result listed = runGit({"-C", folder, "remote"}, *git, quick_timeout_seconds);
  const std::vector<std::string> remotes =
      finishedInTime(listed) ? git_runs::nonEmptyLines(listed.output) : std::vector<std::string>{};
  // A listing that did not finish also ends here, with no fetch tried.
  if (remotes.empty()) return "repository has no remote";
  std::string remote;
  // "origin" wins whenever it exists, and a sole remote is taken whatever its name. With "a" and
  // "b" there is no basis for a choice, so nothing is fetched.
  if (std::ranges::find(remotes, "origin") != remotes.end()) {
    remote = "origin";
  } else if (remotes.size() == 1) {
    remote = remotes.front();
  } else {
    return "multiple remotes and none named origin — fetch manually";
  }
  const ProcessRunner::Result run = runGit({"-C", folder, "fetch", remote}, *git, fetch_timeout_seconds);
  if (succeeded(run)) return std::nullopt;
  return describeFailure("git fetch", run);
}

// symbolic-ref names a branch even before its first commit, and has none to give on a detached
// HEAD, which yields no value here.
std::optional<std::string> GitWorktreeRunner::currentBranch(const std::string& folder) const {
  const std::optional<std::string> git = gitPath();
  if (!git) return std::nullopt;
  const ProcessRunner::Result run = runGit({"-C", folder, "symbolic-ref", "--short", "HEAD"}, *git, quick_timeout_seconds);
  if (!finishedInTime(run)) return std::nullopt;
  std::string name = git_runs::trimmed(run.output);
  if (name.empty() || name.contains("fatal")) return std::nullopt;
  return name;
}

// Reads only refs already in the repository, without contacting the remote: first where
// origin/HEAD points, then origin/main, then origin/master. Local branches play no part.
std::optional<std::string> GitWorktreeRunner::defaultBranch(const std::string& repository) const {
  const std::optional<std::string> git = gitPath();
  if (!git || !isDirectory(repository)) return std::nullopt;
  constexpr std::string_view origin_prefix = "origin/";
  const ProcessRunner::Result head =
      runGit({"-C", repository, "symbolic-ref", "--short", "refs/remotes/origin/HEAD"}, *git, quick_timeout_seconds);
  if (finishedInTime(head)) {
    const std::string name = git_runs::trimmed(head.output);
    // "origin/trunk" gives "trunk". The size check keeps a bare "origin/" from giving an empty
    // name.
    if (name.starts_with(origin_prefix) && name.size() > origin_prefix.size()) {
      return name.substr(origin_prefix.size());
    }
  }
  for (const char* candidate : {"main", "master"}) {
    const ProcessRunner::Result verified = runGit(
        {"-C", repository, "rev-parse", "--verify", std::string("refs/remotes/origin/") + candidate}, *git,
        verify_timeout_seconds);
    if (succeeded(verified)) return candidate;
  }
  return std::nullopt;
}

// No value means the status could not be had; an empty list means a clean tree. Callers must keep
// the two apart.
std::optional<std::vector<std::string>> GitWorktreeRunner::changedFiles(const std::string& folder) const {
  const std::optional<std::string> git = gitPath();
  if (!git || !isDirectory(folder)) return std::nullopt;
  const ProcessRunner::Result run = runGit({"-C", folder, "status", "--porcelain"}, *git, changes_timeout_seconds);
  if (!succeeded(run)) return std::nullopt;
  std::vector<std::string> lines;
  for (const auto piece : run.output | std::views::split('\n')) {
    std::string line(piece.begin(), piece.end());
    // Trimming serves only the blank test, which drops the empty piece after the last newline. The
    // line itself is kept whole, because its first two columns are the status: " M" is an unstaged
    // change, "M " a staged one.
    if (!git_runs::trimmed(line).empty()) lines.push_back(std::move(line));
  }
  return lines;
}

std::string GitWorktreeRunner::commitAll(const std::string& folder, const std::string& message) const {
  if (!isDirectory(folder)) throw PRError(PRError::Kind::folderMissing, folder);
  const std::string git = requireGit();
  const std::string trimmedMessage = git_runs::trimmed(message);
  // Checked before anything is staged, so a blank message leaves the index as it was.
  if (trimmedMessage.empty()) throw RunnerError(RunnerError::Kind::gitFailed, "Commit message is required");
  const ProcessRunner::Result added = runGit({"-C", folder, "add", "-A"}, git, stage_timeout_seconds);
  if (!succeeded(added)) throw RunnerError(RunnerError::Kind::gitFailed, describeFailure("git add", added));
  // Fails on a clean tree, as git refuses an empty commit. What `git add` staged stays staged
  // after a failure.
  const ProcessRunner::Result committed =
      runGit({"-C", folder, "commit", "-m", trimmedMessage}, git, commit_timeout_seconds);
  if (!succeeded(committed)) {
    throw RunnerError(RunnerError::Kind::gitFailed, describeFailure("git commit", committed));
  }
  const ProcessRunner::Result head = runGit({"-C", folder, "rev-parse", "HEAD"}, git, quick_timeout_seconds);
  // The commit exists by now, so an empty string means its hash is unknown, not that committing
  // failed.
  return finishedInTime(head) ? git_runs::trimmed(head.output) : std::string();
}

WorktreeRunner::PushResult GitWorktreeRunner::pushCurrentBranch(const std::string& folder) const {
  if (!isDirectory(folder)) throw PRError(PRError::Kind::folderMissing, folder);
  const std::string git = requireGit();
  const std::optional<std::string> branch = currentBranch(folder);
  // A detached HEAD ends here, before any push.
  if (!branch || branch->empty()) throw PRError(PRError::Kind::noBranch);
  return pushBranch(*branch, folder, git);
}

}  // namespace vorlix
