#pragma once

// The git work the sidebar asks of a project's workspaces: whether a
// checkout has uncommitted changes, and the flow that pushes a worktree's
// branch and opens its pull request. The worktree tools install theirs;
// until they do, the stand-in knows no status and opens no pull request.

#include <functional>
#include <optional>
#include <string>

#include "base/UUID.h"
#include "terminal/windows/TerminalProject.h"

namespace vorlix {

class WorkspaceRunner {
 public:
  struct PullRequest {
    ProjectWorkspace workspace;
    bool draft = false;
    UUID projectId;
    // Called on the main thread with the failure's description.
    std::function<void(std::string)> onError = {};
  };

  virtual ~WorkspaceRunner() = default;

  // True when the checkout at `folder` has changes, false when clean;
  // none when it cannot tell. Blocking: never on the main thread.
  virtual std::optional<bool> hasUncommittedChanges(const std::string& folder) = 0;
  // Starts the push and the pull request's creation; main thread.
  virtual void openPullRequestFlow(PullRequest request) = 0;

  // The installed runner, else the stand-in.
  static WorkspaceRunner& shared();
  // None puts the stand-in back. The caller keeps it alive while installed.
  static void install(WorkspaceRunner* runner);
};

}  // namespace vorlix
