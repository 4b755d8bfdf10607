/*
 * Lists a repository's worktrees, removes one together with its folder, and deletes branches, each
 * by running git under a time limit. Removal goes in a fixed order: the refusal check, then git's
 * own removal, then whatever is still on disk. Listing and branch deletion report failure in their
 * return value, while removal throws.
 */
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "base/TextCase.h"
#include "projects/GitRuns.h"
#include "projects/GitWorktreeRunner.h"

namespace vorlix {
namespace {

namespace fs = std::filesystem;

constexpr double list_timeout_seconds = 10;
constexpr double remove_timeout_seconds = 30;
constexpr double branch_delete_timeout_seconds = 15;

// weakly_canonical resolves links in the part of the path that exists and keeps the rest, so
// folders that are already gone can still be compared. If it fails, the result is an empty path.
fs::path normalFormOf(const std::string& path) {
  std::error_code error;
  fs::path normal = fs::weakly_canonical(fs::absolute(path, error), error).lexically_normal();
  // "/src/app/" and "/src/app" name one folder; the trailing empty part would hide it.
  if (!normal.has_filename() && normal != normal.root_path()) normal = normal.parent_path();
  return normal;
}

// Compares whole path parts, not text: "/src" matches the first parts of "/src/app" to its end,
// but "/src/app-fix" differs from "/src/app" at the last part. Equal paths count as well.
bool isSameOrAncestor(const fs::path& folder, const fs::path& of) {
  const auto [end, _] = std::mismatch(folder.begin(), folder.end(), of.begin(), of.end());
  return end == folder.end();
}

}  // namespace

std::optional<std::vector<WorktreeRunner::WorktreeInfo>> GitWorktreeRunner::listWorktrees(
    const std::string& repository) const {
  const std::optional<std::string> git = gitPath();
  if (!git || !git_runs::isDirectory(repository)) return std::nullopt;
  const ProcessRunner::Result run =
      runGit({"-C", repository, "worktree", "list", "--porcelain"}, *git, list_timeout_seconds);
  if (!git_runs::succeeded(run)) return std::nullopt;
  return parseWorktreeList(run.output);
}

// A broken workspace record could name the checkout itself, one of its
// parents or the home folder; deleting any of those would lose the user's work.
bool GitWorktreeRunner::refusesToDelete(const std::string& folder, const std::string& repository) {
  const fs::path target = normalFormOf(folder);
  // An empty path equals its own empty root path, so a folder that could not be resolved is
  // refused here too.
  if (target == target.root_path()) return true;
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0' && target == normalFormOf(home)) {
    return true;
  }
  return isSameOrAncestor(target, normalFormOf(repository));
}

void GitWorktreeRunner::removeWorktree(const std::string& repository, const std::string& worktreeFolder) {
  const std::string git = requireGit();
  if (refusesToDelete(worktreeFolder, repository)) {
    throw RunnerError(RunnerError::Kind::gitFailed, "refusing to delete " + worktreeFolder);
  }
  // Without a top level, as when the checkout is gone, there is no record to drop and only the
  // folder is deleted below.
  if (const std::optional<std::string> top = git_runs::topLevel(git, repository)) {
    const ProcessRunner::Result run =
        runGit({"-C", *top, "worktree", "remove", "--force", worktreeFolder}, git, remove_timeout_seconds);
    // Git says this about a folder it has no record of. That must not stop the removal, or the
    // leftover folder would stay.
    if (!git_runs::succeeded(run) && !lowercased(describeFailure("", run)).contains("is not a working tree")) {
      throw RunnerError(RunnerError::Kind::gitFailed, describeFailure("worktree remove", run));
    }
  }
  std::error_code error;
  // symlink_status does not follow links, so a dangling link is still found, and remove_all
  // deletes a link rather than its target. Its failure leaves as a filesystem_error, not a
  // RunnerError.
  if (fs::exists(fs::symlink_status(worktreeFolder, error))) fs::remove_all(worktreeFolder);
}

std::optional<std::string> GitWorktreeRunner::deleteBranch(const std::string& repository, bool force,
                                                           const std::string& branch) const {
  const std::optional<std::string> git = gitPath();
  if (!git) return "git executable not found";
  const std::optional<std::string> top = git_runs::topLevel(*git, repository);
  if (!top) return "not a git repository: " + repository;
  // "-d" makes git refuse a branch that is not merged; "-D" deletes it with its commits unmerged.
  const ProcessRunner::Result run =
      runGit({"-C", *top, "branch", force ? "-D" : "-d", branch}, *git, branch_delete_timeout_seconds);
  if (git_runs::succeeded(run)) return std::nullopt;
  return describeFailure("", run);
}

}  // namespace vorlix
