// Which of a window's tabs the sidebar lists: all of them, or those of the
// current project's active workspace and of no workspace.

#include <algorithm>

#include "terminal/sidebar/TerminalSidebarViewModel.h"

namespace vorlix {

// These texts are what tabFilterModeFromRaw() compares against, so changing one makes a text
// written earlier unreadable to it.
std::string_view TerminalSidebarViewModel::rawValue(TabFilterMode mode) {
  switch (mode) {
    case TabFilterMode::currentProject:
      return "currentProject";
    case TabFilterMode::all:
      return "all";
  }
  // Reached only by a value outside the enumerators, which is treated as the current project's
  // mode.
  return "currentProject";
}

std::optional<TerminalSidebarViewModel::TabFilterMode> TerminalSidebarViewModel::tabFilterModeFromRaw(
    std::string_view raw) {
  // Searching with rawValue() keeps both directions in step; the match is exact, letter case
  // included.
  for (const TabFilterMode mode : allTabFilterModes) {
    if (rawValue(mode) == raw) return mode;
  }
  return std::nullopt;
}

bool TerminalSidebarViewModel::tabMatchesProjectScope(const TabEntry& entry, const UUID& projectId,
                                                      const std::optional<UUID>& activeWorkspaceId) {
  if (entry.projectId != projectId) return false;
  // A tab of the right project passes when no workspace is active, when it has no workspace
  // itself, or when the two are the same.
  return !activeWorkspaceId || !entry.workspaceId || entry.workspaceId == activeWorkspaceId;
}

std::vector<TerminalSidebarViewModel::DisplayedTab> TerminalSidebarViewModel::computeDisplayedTabs(
    const std::vector<TabEntry>& tabs, TabFilterMode mode, const std::optional<UUID>& currentProjectId,
    const std::vector<TerminalProject>& projects) {
  // Without a current project there is nothing to filter by, so even the project mode lists every
  // tab.
  const bool everyTab = mode == TabFilterMode::all || !currentProjectId;
  std::optional<UUID> activeWorkspace;
  if (!everyTab) {
    const auto project = std::ranges::find(projects, *currentProjectId, &TerminalProject::id);
    // A current project that is not in the list leaves no active workspace, and the project id
    // alone then filters.
    if (project != projects.end()) activeWorkspace = project->activeWorkspaceId;
  }
  std::vector<DisplayedTab> shown;
  for (std::size_t index = 0; index < tabs.size(); ++index) {
    if (everyTab || tabMatchesProjectScope(tabs[index], *currentProjectId, activeWorkspace)) {
      // The index is the tab's place in the full list, not among those shown: of three tabs with
      // the middle one hidden, the entries carry 0 and 2.
      shown.push_back({.index = index, .tab = tabs[index]});
    }
  }
  return shown;
}

void TerminalSidebarViewModel::updateDisplayedTabs(const std::vector<TabEntry>& tabs, TabFilterMode mode,
                                                   const std::optional<UUID>& currentProjectId,
                                                   const std::vector<TerminalProject>& projects) {
  displayedTabs.set(computeDisplayedTabs(tabs, mode, currentProjectId, projects));
}

}  // namespace vorlix
