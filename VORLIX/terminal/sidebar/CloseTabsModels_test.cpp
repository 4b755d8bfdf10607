/*
 * Pins down the close-tabs menu and the picker sheet. The menu cases compare whole entry lists, so
 * a change of order, wording or enabling fails. The picker tests go through a small harness that
 * supplies fixed rows and records loads, cancels and confirmed selections. They tick rows through
 * the model's own methods, then check its texts and what reached the callbacks.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "terminal/sidebar/CloseTabsMenuBarModel.h"
#include "terminal/sidebar/CloseTabsPickerModel.h"

namespace vorlix {
namespace {

using Entry = CloseTabsMenuBarModel::Entry;
using Item = CloseTabsMenuBarModel::Item;

// The cases cover no tabs at all, project tabs of which none is inactive, and both counts above
// zero. Close All is expected to be enabled even at 0.
TEST(CloseTabsMenuBarModel, ItemsFollowTheCountsAndTheScope) {
  struct Case {
    CloseTabsMenuBarModel bar;
    std::string title;
    std::vector<Entry> items;
  };
  const std::vector<Case> cases{
      {{.count = 0, .inactiveCount = 0, .scopedToProject = false},
       "Close Tabs",
       {{"Close Inactive (0)", false, Item::closeInactive},
        {"Close All Tabs (0)", true, Item::closeAll},
        {std::nullopt, false, std::nullopt},
        {"Choose & Close…", false, Item::chooseAndClose}}},
      {{.count = 4, .inactiveCount = 0, .scopedToProject = true},
       "Close Project Tabs",
       {{"Close Inactive (0)", false, Item::closeInactive},
        {"Close All Project Tabs (4)", true, Item::closeAll},
        {std::nullopt, false, std::nullopt},
        {"Choose & Close…", true, Item::chooseAndClose}}},
      {{.count = 12, .inactiveCount = 3, .scopedToProject = false},
       "Close Tabs",
       {{"Close Inactive (3)", true, Item::closeInactive},
        {"Close All Tabs (12)", true, Item::closeAll},
        {std::nullopt, false, std::nullopt},
        {"Choose & Close…", true, Item::chooseAndClose}}},
  };
  for (const Case& c : cases) {
    // The count differs in each case, so streaming it tells which one failed.
    EXPECT_EQ(c.bar.title(), c.title) << c.bar.count;
    EXPECT_EQ(c.bar.items(), c.items) << c.bar.count;
    EXPECT_EQ(c.bar.countText(), std::to_string(c.bar.count));
  }
}

TEST(CloseTabsMenuBarModel, TheTooltipFollowsTheScope) {
  const CloseTabsMenuBarModel scoped{.count = 1, .inactiveCount = 1, .scopedToProject = true};
  const CloseTabsMenuBarModel window{.count = 1, .inactiveCount = 1, .scopedToProject = false};
  EXPECT_EQ(scoped.tooltip(), "Close tabs tagged with the current project — pick the variant from the menu.");
  EXPECT_EQ(window.tooltip(), "Close tabs in this window — pick the variant from the menu.");
}

// The title follows from the id: row(2, true) is "tab 2" with an agent at work.
CloseTabsPickerRow row(std::uint64_t id, bool agent) {
  return {.id = WindowId{id}, .title = "tab " + std::to_string(id), .agentActive = agent};
}

// A picker over `rows`, recording what it hands back.
struct Picker {
  // The loader and callbacks capture this, so a Picker must stay where it was built; in a copy
  // they would still write to the first object's counters.
  explicit Picker(std::vector<CloseTabsPickerRow> rows, bool scoped = false)
      : model({.loadRows =
                   [this, rows] {
                     ++loads;
                     return rows;
                   },
               .scopedToProject = scoped,
               .onCancel = [this] { ++cancels; },
               .onClose = [this](const std::set<WindowId>& ids) { closed.push_back(ids); }}) {}

  int loads = 0;
  int cancels = 0;
  std::vector<std::set<WindowId>> closed;
  // Declared last, so the counters its callbacks write to exist before it and outlive it.
  CloseTabsPickerModel model;
};

TEST(CloseTabsPickerModel, AFreshPickerLoadsOnceAndSelectsNothing) {
  Picker picker({row(1, false), row(2, true), row(3, false)}, true);
  EXPECT_EQ(picker.model.title(), "Close Project Tabs");
  EXPECT_EQ(picker.model.status(), "Loading…");
  EXPECT_EQ(picker.model.body(), CloseTabsPickerModel::Body::loading);
  EXPECT_FALSE(picker.model.quickSelectionEnabled());
  EXPECT_FALSE(picker.model.inactiveOnlyEnabled());
  EXPECT_FALSE(picker.model.closeEnabled());
  // With no rows loaded this must select nothing, and the confirm that follows must not reach
  // onClose.
  picker.model.selectAll();
  EXPECT_TRUE(picker.model.selection().empty());
  picker.model.confirm();
  EXPECT_TRUE(picker.closed.empty());

  picker.model.load();
  // The second call must keep the first rows, hence the single load counted next.
  picker.model.load();
  EXPECT_EQ(picker.loads, 1);
  EXPECT_EQ(picker.model.body(), CloseTabsPickerModel::Body::rows);
  EXPECT_EQ(picker.model.status(), "0 of 3 selected");
  EXPECT_TRUE(picker.model.quickSelectionEnabled());
  EXPECT_EQ(picker.model.closeTitle(), "Close");
  EXPECT_FALSE(picker.model.closeEnabled());
}

// A loaded list without rows is a state of its own: the status reads "0 of 0 selected" rather than
// "Loading…", and selecting all of nothing keeps Close disabled.
TEST(CloseTabsPickerModel, AnEmptyListSaysSoAndCannotClose) {
  Picker picker({});
  picker.model.load();
  EXPECT_EQ(picker.model.title(), "Close Tabs");
  EXPECT_EQ(picker.model.body(), CloseTabsPickerModel::Body::empty);
  EXPECT_EQ(picker.model.status(), "0 of 0 selected");
  EXPECT_FALSE(picker.model.inactiveOnlyEnabled());
  picker.model.selectAll();
  EXPECT_FALSE(picker.model.closeEnabled());
}

TEST(CloseTabsPickerModel, InactiveOnlyTicksExactlyTheRowsWithoutAnAgent) {
  Picker busy({row(1, true), row(2, true)});
  busy.model.load();
  EXPECT_FALSE(busy.model.inactiveOnlyEnabled());

  Picker mixed({row(1, false), row(2, true), row(3, false), row(4, true)});
  mixed.model.load();
  EXPECT_TRUE(mixed.model.inactiveOnlyEnabled());
  // Row 2 has an agent and is ticked first, so the result of 1 and 3 shows that the quick
  // selection replaces earlier ticks instead of adding to them.
  mixed.model.setTicked(WindowId{2}, true);
  mixed.model.selectInactiveOnly();
  EXPECT_EQ(mixed.model.selection(), (std::set<WindowId>{WindowId{1}, WindowId{3}}));
  EXPECT_EQ(mixed.model.status(), "2 of 4 selected");
}

TEST(CloseTabsPickerModel, AllThenNoneLeavesReturnDoingNothingWhileEscapeCancels) {
  Picker picker({row(1, false), row(2, true)});
  picker.model.load();
  picker.model.selectAll();
  EXPECT_EQ(picker.model.closeTitle(), "Close 2");
  picker.model.selectNone();
  EXPECT_FALSE(picker.model.closeEnabled());
  // Confirming without a tick must stay silent, while cancel needs no selection.
  picker.model.confirm();
  EXPECT_TRUE(picker.closed.empty());
  picker.model.cancel();
  EXPECT_EQ(picker.cancels, 1);
}

TEST(CloseTabsPickerModel, ThreeTickedRowsCloseExactlyThose) {
  Picker picker({row(1, false), row(2, true), row(3, false), row(4, false), row(5, true)});
  picker.model.load();
  for (const std::uint64_t id : {1, 2, 4}) picker.model.setTicked(WindowId{id}, true);
  // Ticking row 3 and unticking it must leave no trace, so the title counts rows 1, 2 and 4,
  // whether or not an agent is active.
  picker.model.setTicked(WindowId{3}, true);
  picker.model.setTicked(WindowId{3}, false);
  EXPECT_EQ(picker.model.closeTitle(), "Close 3");
  picker.model.confirm();
  // An assertion that stops the test, since the next line indexes the vector.
  ASSERT_EQ(picker.closed.size(), 1U);
  EXPECT_EQ(picker.closed[0], (std::set<WindowId>{WindowId{1}, WindowId{2}, WindowId{4}}));
}

}  // namespace
}  // namespace vorlix
