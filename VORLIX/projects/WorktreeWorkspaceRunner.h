#pragma once

// The sidebar's workspace runner with the worktree runner's status check;
// the pull-request flow goes on to the runner it was handed.

#include <optional>
#include <string>
#include <utility>

#include "projects/GitWorktreeRunner.h"
#include "terminal/sidebar/WorkspaceRunner.h"

namespace vorlix {

class WorktreeWorkspaceRunner final : public WorkspaceRunner {
 public:
  // Both must outlive this.
  WorktreeWorkspaceRunner(const GitWorktreeRunner& worktrees, WorkspaceRunner& pullRequests)
      : worktrees_(worktrees), pull_requests_(pullRequests) {}

  std::optional<bool> hasUncommittedChanges(const std::string& folder) override {
    return worktrees_.hasUncommittedChanges(folder);
  }
  void openPullRequestFlow(PullRequest request) override { pull_requests_.openPullRequestFlow(std::move(request)); }

 private:
  const GitWorktreeRunner& worktrees_;
  WorkspaceRunner& pull_requests_;
};

}  // namespace vorlix
