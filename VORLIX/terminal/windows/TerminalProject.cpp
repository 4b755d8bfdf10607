/*
 * Picks a project's active workspace from its list, returning a copy.
 */
#include "terminal/windows/TerminalProject.h"

#include <algorithm>

namespace vorlix {

std::optional<ProjectWorkspace> TerminalProject::activeWorkspace() const {
  if (!workspaces || workspaces->empty()) return std::nullopt;
  const std::vector<ProjectWorkspace>& list = *workspaces;
  if (activeWorkspaceId) {
    const auto named = std::ranges::find(list, *activeWorkspaceId, &ProjectWorkspace::id);
    // An id no longer in the list falls through to the primary workspace instead of giving none.
    if (named != list.end()) return *named;
  }
  const auto primary = std::ranges::find(list, true, &ProjectWorkspace::isPrimary);
  return primary != list.end() ? *primary : list.front();
}

}  // namespace vorlix
