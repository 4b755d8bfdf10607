/*
 * Turns the view model's current values into a plain snapshot, then derives the ordered list of
 * sidebar items from that snapshot alone. Because the second step never touches the model, it can
 * be run on hand-written states. The row helpers work the same way, computing a row's inputs from
 * the values passed in.
 */
#include "terminal/sidebar/TabListItems.h"

#include <array>
#include <string>
#include <utility>

namespace vorlix {

std::string_view TabListItem::kindName(Kind kind) {
  // Indexed by the enum's value, so the order must match Kind exactly; a new kind needs its name
  // at the same place. at() throws for a value past the twelfth.
  static constexpr std::array<std::string_view, 12> names{
      "introspector", "scrollUp", "workspaceSelector", "closeTabsBar", "filterToggle", "broadcastBar",
      "pinned",       "row",      "endZone",           "placeholder",  "archived",     "scrollDown",
  };
  return names.at(static_cast<std::size_t>(kind));
}

std::string TabListItem::name() const {
  if (kind == Kind::row) return "row:" + std::to_string(position);
  return std::string(kindName(kind));
}

TabListState TabListState::of(const TerminalSidebarViewModel& model, bool workspaceSelectorAvailable) {
  return {
      .isCollapsed = model.isCollapsed.get(),
      .currentProjectId = model.currentProjectId.get(),
      .hasCurrentProject = model.currentProject().has_value(),
      .workspaceSelectorAvailable = workspaceSelectorAvailable,
      .displayedCount = model.displayedTabs.get().size(),
      .pinCount = model.pins.get().size(),
      .archiveCount = model.archives.get().size(),
      .pendingSpawnProjectId = model.pendingSpawnProjectId.get(),
  };
}

std::vector<TabListItem> tabListItems(const TabListState& state) {
  using Kind = TabListItem::Kind;
  if (state.isCollapsed) return {};
  const bool hasTabs = state.displayedCount != 0;
  // The id alone decides the filter toggle and placeholder, while the workspace selector needs the
  // project to have been found. An id without a project therefore still shows the toggle.
  const bool hasProject = state.currentProjectId.has_value();
  // A tab of the project being opened would replace the placeholder at once.
  const bool showsPlaceholder = hasProject && !hasTabs && state.pinCount == 0 &&
                                state.pendingSpawnProjectId != state.currentProjectId;

  std::vector<TabListItem> items{{Kind::introspector}, {Kind::scrollUp}};
  const auto addWhen = [&](bool shown, Kind kind) {
    if (shown) items.push_back({kind});
  };
  addWhen(state.hasCurrentProject && state.workspaceSelectorAvailable, Kind::workspaceSelector);
  addWhen(hasTabs, Kind::closeTabsBar);
  addWhen(hasProject, Kind::filterToggle);
  addWhen(true, Kind::broadcastBar);
  addWhen(state.pinCount != 0, Kind::pinned);
  // Rows are numbered by displayed position, so three tabs give row:0 to row:2, placed between the
  // pins and the end zone.
  for (std::size_t position = 0; position < state.displayedCount; ++position) {
    items.push_back({Kind::row, position});
  }
  addWhen(hasTabs, Kind::endZone);
  addWhen(showsPlaceholder, Kind::placeholder);
  addWhen(state.archiveCount != 0, Kind::archived);
  addWhen(true, Kind::scrollDown);
  return items;
}

TabRowFills TabRowFills::of(bool highContrast) {
  return highContrast ? TabRowFills{.active = 0.25, .surface = 0.12} : TabRowFills{.active = 0.12, .surface = 0.05};
}

TabRowInputs TabRowInputs::of(std::size_t groupPosition, std::optional<std::size_t> activeTabIndex, bool isPinned,
                              TerminalSidebarViewModel::TabFilterMode mode, bool highContrast) {
  // An empty active index compares unequal to every position, so no row is active then.
  return {
      .isActive = activeTabIndex == groupPosition,
      .isPinned = isPinned,
      .showProjectIcon = mode == TerminalSidebarViewModel::TabFilterMode::all,
      .fills = TabRowFills::of(highContrast),
  };
}

}  // namespace vorlix
