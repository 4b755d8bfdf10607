#pragma once

// What a project's menu reaches beyond the sidebar: the project's run actions
// and the worktree windows. Their subsystem installs them; until it does,
// projects have no run actions and the worktree windows say they are not
// there yet. Main thread.

#include <optional>
#include <string>
#include <vector>

#include "base/UUID.h"
#include "base/WindowId.h"
#include "terminal/windows/ProjectDirectory.h"
#include "terminal/windows/RunAction.h"

namespace vorlix {

class RunActions {
 public:
  virtual ~RunActions() = default;

  // The project's actions, in the order shown.
  virtual std::vector<RunAction> actionsForProject(const TerminalProject& project) = 0;
  virtual void run(const RunAction& action, const UUID& projectId) = 0;

  // The installed source, or one that knows no actions.
  static RunActions& shared();
  // None puts the empty source back. The caller keeps it alive while installed.
  static void install(RunActions* actions);
};

class WorktreeWindows {
 public:
  virtual ~WorktreeWindows() = default;

  // The "New Worktree" and "Worktrees" windows of the project, as sheets on
  // `window` when there is one.
  virtual void presentCreate(const UUID& projectId, std::optional<WindowId> window) = 0;
  virtual void presentManage(const UUID& projectId, std::optional<WindowId> window) = 0;

  // The installed windows, or ones that tell the user worktrees are not
  // available in this build yet.
  static WorktreeWindows& shared();
  // None puts the stand-in back. The caller keeps it alive while installed.
  static void install(WorktreeWindows* windows);
};

}  // namespace vorlix
