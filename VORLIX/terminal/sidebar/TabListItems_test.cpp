/*
 * Checks the item list and the row inputs as pure functions, with states written by hand and no
 * view model or desktop. Items are compared by name, which makes a failed case print a readable
 * list. Each table row carries the input and the full expected result, so a change in order shows
 * up as well as a missing item.
 */
#include "terminal/sidebar/TabListItems.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlix {
namespace {

using Mode = TerminalSidebarViewModel::TabFilterMode;

// Rows come out as "row:N", so the comparison covers their positions as well as their kinds.
std::vector<std::string> names(const TabListState& state) {
  std::vector<std::string> shown;
  for (const TabListItem& item : tabListItems(state)) shown.push_back(item.name());
  return shown;
}

TEST(TabListItems, EachStateStacksItsItemsInOrder) {
  // The pending-tab cases depend on these two default-constructed ids being different from each
  // other.
  const UUID project;
  const UUID other;
  struct Case {
    const char* what;
    TabListState state;
    std::vector<std::string> items;
  };
  // Fields left out keep their defaults of false, zero or none. The cases with an empty project
  // differ in one input at a time: a pending tab of that same project hides the placeholder, one
  // of another project does not, and a single pin hides it too. In "everything" the placeholder is
  // absent because three tabs are displayed.
  const std::vector<Case> cases{
      {"collapsed: the rail alone",
       {.isCollapsed = true, .currentProjectId = project, .hasCurrentProject = true, .displayedCount = 2},
       {}},
      {"no project and no tabs",
       {},
       {"introspector", "scrollUp", "broadcastBar", "scrollDown"}},
      {"no project and no tabs, with pins and archives",
       {.pinCount = 2, .archiveCount = 1},
       {"introspector", "scrollUp", "broadcastBar", "pinned", "archived", "scrollDown"}},
      {"an empty project, selector registered",
       {.currentProjectId = project, .hasCurrentProject = true, .workspaceSelectorAvailable = true},
       {"introspector", "scrollUp", "workspaceSelector", "filterToggle", "broadcastBar", "placeholder", "scrollDown"}},
      {"an empty project, no selector yet",
       {.currentProjectId = project, .hasCurrentProject = true},
       {"introspector", "scrollUp", "filterToggle", "broadcastBar", "placeholder", "scrollDown"}},
      {"an empty project whose tab is being opened",
       {.currentProjectId = project, .hasCurrentProject = true, .pendingSpawnProjectId = project},
       {"introspector", "scrollUp", "filterToggle", "broadcastBar", "scrollDown"}},
      {"an empty project while another project's tab is opened",
       {.currentProjectId = project, .hasCurrentProject = true, .pendingSpawnProjectId = other},
       {"introspector", "scrollUp", "filterToggle", "broadcastBar", "placeholder", "scrollDown"}},
      {"an empty project with pins",
       {.currentProjectId = project, .hasCurrentProject = true, .pinCount = 1},
       {"introspector", "scrollUp", "filterToggle", "broadcastBar", "pinned", "scrollDown"}},
      {"a project id no project has: no selector",
       {.currentProjectId = project, .workspaceSelectorAvailable = true, .displayedCount = 1},
       {"introspector", "scrollUp", "closeTabsBar", "filterToggle", "broadcastBar", "row:0", "endZone", "scrollDown"}},
      {"everything",
       {.currentProjectId = project, .hasCurrentProject = true, .workspaceSelectorAvailable = true,
        .displayedCount = 3, .pinCount = 1, .archiveCount = 4},
       {"introspector", "scrollUp", "workspaceSelector", "closeTabsBar", "filterToggle", "broadcastBar", "pinned",
        "row:0", "row:1", "row:2", "endZone", "archived", "scrollDown"}},
      {"tabs without a project",
       {.displayedCount = 2},
       {"introspector", "scrollUp", "closeTabsBar", "broadcastBar", "row:0", "row:1", "endZone", "scrollDown"}},
  };
  // The description is printed on failure, since the two name lists alone do not tell which state
  // produced them.
  for (const Case& c : cases) EXPECT_EQ(names(c.state), c.items) << c.what;
}

TEST(TabListItems, RowsAreGivenTheirActivityGlyphSlotAndContrastFills) {
  struct Case {
    std::size_t position;
    std::optional<std::size_t> active;
    Mode mode;
    bool highContrast;
    TabRowInputs inputs;
  };
  // The active row is the one whose group position equals the active index: 1 with 1 matches, 0
  // with 1 does not, and no index matches nothing. The project icon follows the filter mode, and
  // the fills follow contrast alone, whether or not the row is active.
  const std::vector<Case> cases{
      {1, 1, Mode::all, false, {.isActive = true, .showProjectIcon = true, .fills = {0.12, 0.05}}},
      {0, 1, Mode::all, true, {.isActive = false, .showProjectIcon = true, .fills = {0.25, 0.12}}},
      {0, 0, Mode::currentProject, true, {.isActive = true, .showProjectIcon = false, .fills = {0.25, 0.12}}},
      {0, std::nullopt, Mode::currentProject, false, {.isActive = false, .showProjectIcon = false, .fills = {0.12, 0.05}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TabRowInputs::of(c.position, c.active, false, c.mode, c.highContrast), c.inputs) << c.position;
  }
  // The table passes false for the pin flag throughout, so the true value is checked here on its
  // own.
  EXPECT_TRUE(TabRowInputs::of(0, std::nullopt, true, Mode::all, false).isPinned);
}

}  // namespace
}  // namespace vorlix
