#pragma once

// The worktree runner that does git's work: each operation locates git
// again, runs it with "-C" and the folder first, an empty standard input
// and its own timeout, and blocks its thread until its children end (the
// `Async` forms and the interface's tasks run it off the main thread). It
// keeps nothing between calls but where to look for git, so any thread may
// run any operation at once.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Task.h"
#include "base/process/ProcessRunner.h"
#include "projects/GitLocator.h"
#include "projects/WorktreeRunner.h"

namespace vorlix {

class GitWorktreeRunner final : public WorktreeRunner {
 public:
  struct EnvCopy {
    std::vector<std::string> copiedFiles;
    int nonClonefileCount = 0;
    std::vector<std::string> failedCopies;
  };

  explicit GitWorktreeRunner(GitLocator locator = GitLocator::system());

  // The interface, through the blocking operations below.
  Task<CreateOutcome> create(CreateInput input) override;
  void removeWorktree(const std::string& repository, const std::string& worktreeFolder) override;
  void rollbackCreate(const std::string& repository, const CreateOutcome& outcome) noexcept override;
  Task<bool> renameBranch(std::string folder, std::string oldName, std::string newName) override;
  std::optional<std::string> validateBranchName(std::string_view name) const override;

  std::optional<std::string> gitPath() const;
  // Git with exactly these arguments; the result unchanged.
  static ProcessRunner::Result runGit(const std::vector<std::string>& arguments, const std::string& git,
                                      double timeoutSeconds);
  // None when git is missing, the folder is, or git cannot tell.
  std::optional<bool> hasUncommittedChanges(const std::string& folder) const;

  // Throws a RunnerError, or the file system's error when the target's
  // parent cannot be made; a throw means no worktree was added.
  CreateOutcome createBlocking(const CreateInput& input) const;
  static EnvCopy copyEnvFiles(const std::string& source, const std::string& target,
                              const std::vector<std::string>& globs, const std::string& git);
  // "/bin/cp -pR"; throws `clonefileFailed` after removing what it left.
  static void cloneCopy(const std::string& source, const std::string& destination);
  // "origin", else the only remote.
  static std::optional<std::string> pickRemote(const std::string& repository, const std::string& git);
  static PushResult pushBranch(const std::string& branch, const std::string& repository, const std::string& git);

  // "/", the home folder, the repository and its ancestors: what removing a
  // worktree never deletes.
  static bool refusesToDelete(const std::string& folder, const std::string& repository);
  std::optional<std::vector<WorktreeInfo>> listWorktrees(const std::string& repository) const;
  // None on success, else why not.
  std::optional<std::string> deleteBranch(const std::string& repository, bool force, const std::string& branch) const;

  // Newest commit first; empty on any failure.
  std::vector<std::string> listBranches(const std::string& repository) const;
  bool renameBranchBlocking(const std::string& repository, const std::string& oldName,
                            const std::string& newName) const;
  // None on success, else the failure's text.
  std::optional<std::string> fetch(const std::string& folder) const;
  std::optional<std::string> currentBranch(const std::string& folder) const;
  std::optional<std::string> defaultBranch(const std::string& repository) const;
  // Porcelain status lines, as git wrote them.
  std::optional<std::vector<std::string>> changedFiles(const std::string& folder) const;
  // The new commit's hash (may be empty). Throws a PRError or a RunnerError.
  std::string commitAll(const std::string& folder, const std::string& message) const;
  // Throws a PRError or a RunnerError; a failed push is a result.
  PushResult pushCurrentBranch(const std::string& folder) const;

  Task<std::string> commitAllAsync(std::string folder, std::string message) const;
  Task<PushResult> pushCurrentBranchAsync(std::string folder) const;

 private:
  // Git, else a `gitNotFound` thrown.
  std::string requireGit() const;

  GitLocator locator_;
};

}  // namespace vorlix
