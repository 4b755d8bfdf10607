#pragma once

// What the left sidebar's tab list stacks, top to bottom, from the view
// model's state, and what each tab row is given. The widgets only place
// these items; every rule about which one shows lives here.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "base/UUID.h"
#include "terminal/sidebar/TerminalSidebarViewModel.h"

namespace vorlix {

struct TabListItem {
  enum class Kind : std::uint8_t {
    introspector,
    scrollUp,
    workspaceSelector,
    closeTabsBar,
    filterToggle,
    broadcastBar,
    pinned,
    row,
    endZone,
    placeholder,
    archived,
    scrollDown,
  };

  Kind kind;
  // A row's displayed position; 0 for every other kind.
  std::size_t position = 0;

  // "row:N" for a row, else the kind's name.
  std::string name() const;
  static std::string_view kindName(Kind kind);

  friend bool operator==(const TabListItem&, const TabListItem&) = default;
};

struct TabListState {
  bool isCollapsed = false;
  std::optional<UUID> currentProjectId = {};
  // The current project was found among the projects.
  bool hasCurrentProject = false;
  // The worktree subsystem has registered its selector view.
  bool workspaceSelectorAvailable = false;
  std::size_t displayedCount = 0;
  std::size_t pinCount = 0;
  std::size_t archiveCount = 0;
  std::optional<UUID> pendingSpawnProjectId = {};

  static TabListState of(const TerminalSidebarViewModel& model, bool workspaceSelectorAvailable);
};

// Empty while collapsed: the sidebar is then the rail alone.
std::vector<TabListItem> tabListItems(const TabListState& state);

struct TabRowFills {
  double active = 0;
  double surface = 0;

  static TabRowFills of(bool highContrast);

  friend bool operator==(const TabRowFills&, const TabRowFills&) = default;
};

// What a tab row draws from the list rather than from its tab.
struct TabRowInputs {
  bool isActive = false;
  bool isPinned = false;
  bool showProjectIcon = false;
  TabRowFills fills = {};

  // `groupPosition` is the tab's position in the window's tab group.
  static TabRowInputs of(std::size_t groupPosition, std::optional<std::size_t> activeTabIndex, bool isPinned,
                         TerminalSidebarViewModel::TabFilterMode mode, bool highContrast);

  friend bool operator==(const TabRowInputs&, const TabRowInputs&) = default;
};

}  // namespace vorlix
