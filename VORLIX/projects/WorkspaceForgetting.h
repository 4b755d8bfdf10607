#pragma once

// What other stores keep of a project's workspace (the browser's sessions,
// saved tabs and sidebar panes), dropped once the workspace is removed.
// The browser subsystems register here; with none registered there is
// nothing to forget. Main thread.

#include <vector>

#include "base/UUID.h"
#include "terminal/windows/BrowserScope.h"

namespace vorlix {

class WorkspaceForgetting {
 public:
  virtual ~WorkspaceForgetting() = default;

  // The saved browser sessions of that project and workspace.
  virtual void removeWorkspace(const UUID& workspaceId, const UUID& projectId) = 0;
  // The saved browser tabs of the scope.
  virtual void removeScope(const BrowserScope& scope) = 0;
  // Every window's cached browser pane of that scope.
  virtual void removeSidebarScope(const UUID& projectId, const UUID& workspaceId) = 0;

  // In the order added. The caller keeps each alive while added.
  static const std::vector<WorkspaceForgetting*>& registered();
  static void add(WorkspaceForgetting& forgetting);
  static void remove(WorkspaceForgetting& forgetting);
};

}  // namespace vorlix
