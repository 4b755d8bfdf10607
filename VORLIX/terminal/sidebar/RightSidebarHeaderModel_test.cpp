/*
 * Tests the header model with a fake registration test, so no panel has to exist. They compare
 * English texts, and so rely on no translation being loaded. Each builds models through make() and
 * reads the result: where the selection shows, which tabs are offered and in what order, how
 * counts change two of the items, and what choosing an item gives.
 */
#include "terminal/sidebar/RightSidebarHeaderModel.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vorlix {
namespace {

// Stands for a window in which all panels are registered.
bool everyTab(RightSidebarTab /*tab*/) { return true; }

// Gives raw values in menu order. A list rather than a single value, so that a second checked item
// would show up as a failure.
std::vector<std::string> checkedItems(const RightSidebarHeaderModel& model) {
  std::vector<std::string> checked;
  for (const auto& item : model.moreItems) {
    if (item.checked) checked.emplace_back(item.tab.rawValue());
  }
  return checked;
}

// The tab must be among the model's items, as the search result is dereferenced unchecked. The
// reference points into the model and is valid only as long as the model is.
const RightSidebarHeaderModel::MoreItem& item(const RightSidebarHeaderModel& model, RightSidebarTab tab) {
  return *std::ranges::find(model.moreItems, tab, &RightSidebarHeaderModel::MoreItem::tab);
}

// A strip tab selects its segment and leaves the More button plain. A tab of the More menu has no
// segment, so the button takes its title, the accessibility label gains its help text, and its
// item is checked.
TEST(RightSidebarHeaderModel, TheSelectionShowsInTheStripOrOnTheMoreButton) {
  struct Row {
    RightSidebarTab selected;
    int segment;
    std::string label;
    std::string accessibility;
    std::vector<std::string> checked;
  };
  // Segments count from 0 in strip order: agent, prompts, queue, files, so files is 3.
  const std::vector<Row> rows = {
      {RightSidebarTab::files, 3, "More", "More sidebar tabs", {}},
      {RightSidebarTab::agent, 0, "More", "More sidebar tabs", {}},
      {RightSidebarTab::docker, -1, "Docker", "More sidebar tabs, Docker: running containers, images, compose, ports",
       {"docker"}},
      {RightSidebarTab::localLlm, -1, "Local LLM",
       "More sidebar tabs, Local LLM: installed models, pulls, running models, inline chat", {"local-llm"}},
  };
  for (const Row& row : rows) {
    const RightSidebarHeaderModel model = RightSidebarHeaderModel::make(row.selected, everyTab, 0, 0);
    EXPECT_EQ(model.selectedSegment, row.segment) << row.selected.rawValue();
    EXPECT_EQ(model.moreLabel, row.label);
    EXPECT_EQ(model.moreAccessibilityLabel, row.accessibility);
    EXPECT_EQ(checkedItems(model), row.checked);
  }
}

// The expected lists spell out the order the user sees, which differs from the order of the enum:
// jobs is its third case but comes fifth in the menu.
TEST(RightSidebarHeaderModel, StripAndMenuHoldTheRegisteredTabsInTheirOrder) {
  const RightSidebarHeaderModel model = RightSidebarHeaderModel::make(RightSidebarTab::files, everyTab, 0, 0);
  std::vector<std::string> strip;
  // Title and help are joined, so one comparison covers both texts as well as the order.
  for (const auto& segment : model.segments) strip.push_back(segment.title + "|" + segment.help);
  EXPECT_EQ(strip, (std::vector<std::string>{"Agent|Agent", "Prompts|Prompts", "Queue|Command queue",
                                             "Files|File browser", "Web|Browser"}));
  std::vector<std::string> more;
  for (const auto& entry : model.moreItems) more.emplace_back(entry.tab.rawValue());
  EXPECT_EQ(more, (std::vector<std::string>{"chat", "kanban", "review", "notes", "jobs", "connections", "access-keys",
                                            "docker", "devices", "workflows", "local-llm", "activity", "plugins",
                                            "help"}));
  EXPECT_EQ(model.stripAccessibilityLabel, "Right sidebar tab");
  EXPECT_EQ(model.moreHelp, "Tasks, notes, background jobs, connections, plugins, and help");
  EXPECT_EQ(model.hideHelp, "Hide right sidebar");
  EXPECT_EQ(RightSidebarHeaderModel::hideIdentifier, "right-sidebar-hide");

  // Only what is registered is offered; a selection nothing makes is shown
  // nowhere.
  const auto some = [](RightSidebarTab tab) {
    // Two strip tabs and one More tab, enough to see that both lists are filtered.
    return tab == RightSidebarTab::files || tab == RightSidebarTab::agent || tab == RightSidebarTab::notes;
  };
  // Files is registered and docker is not. Both must give the same segments and items, and only
  // the selected segment may differ.
  for (const RightSidebarTab selected : {RightSidebarTab::files, RightSidebarTab::docker}) {
    const RightSidebarHeaderModel few = RightSidebarHeaderModel::make(selected, some, 0, 0);
    ASSERT_EQ(few.segments.size(), 2U);
    EXPECT_EQ(few.segments[1].tab, RightSidebarTab::files);
    // With prompts and queue missing, files moves from index 3 to 1. The index follows the
    // segments shown, not the tab's position.
    EXPECT_EQ(few.selectedSegment, selected == RightSidebarTab::files ? 1 : -1);
    ASSERT_EQ(few.moreItems.size(), 1U);
    EXPECT_EQ(few.moreItems[0].tab, RightSidebarTab::notes);
    // Docker belongs to the More menu, but unregistered it must not name the button or check an
    // item.
    EXPECT_EQ(few.moreLabel, "More");
    EXPECT_TRUE(checkedItems(few).empty());
  }
  // No selection at all ends in the same state as one that cannot be shown.
  const RightSidebarHeaderModel none = RightSidebarHeaderModel::make(std::nullopt, some, 0, 0);
  EXPECT_EQ(none.selectedSegment, -1);
  EXPECT_EQ(none.moreLabel, "More");
}

TEST(RightSidebarHeaderModel, ChatAndTaskItemsCarryTheirCounts) {
  struct Row {
    int unread;
    int overdue;
    std::string chat;
    std::string chat_symbol;
    std::string tasks;
    std::string tasks_symbol;
  };
  // The rows cover no counts, each count alone, and a negative count, which is treated like zero.
  // A positive count changes the symbol as well as the title, and never touches the other item.
  const std::vector<Row> rows = {
      {0, 0, "Chat", "bubble.left.and.bubble.right", "Tasks", "checklist"},
      {3, 0, "Chat — 3 new", "bubble.left.and.bubble.right.fill", "Tasks", "checklist"},
      {0, 1, "Chat", "bubble.left.and.bubble.right", "Tasks — 1 late", "exclamationmark.triangle.fill"},
      {-2, 120, "Chat", "bubble.left.and.bubble.right", "Tasks — 120 late", "exclamationmark.triangle.fill"},
  };
  for (const Row& row : rows) {
    // The agent tab is selected, so neither of the two counted items is also the checked one.
    const RightSidebarHeaderModel model =
        RightSidebarHeaderModel::make(RightSidebarTab::agent, everyTab, row.unread, row.overdue);
    EXPECT_EQ(item(model, RightSidebarTab::chat).title, row.chat);
    EXPECT_EQ(item(model, RightSidebarTab::chat).symbol, row.chat_symbol);
    EXPECT_EQ(item(model, RightSidebarTab::kanban).title, row.tasks);
    EXPECT_EQ(item(model, RightSidebarTab::kanban).symbol, row.tasks_symbol);
  }
}

TEST(RightSidebarHeaderModel, ChoosingTheCheckedItemAgainChangesNothing) {
  const RightSidebarHeaderModel model = RightSidebarHeaderModel::make(RightSidebarTab::docker, everyTab, 0, 0);
  EXPECT_EQ(model.choose(item(model, RightSidebarTab::docker)), std::nullopt);
  // Choosing gives back the tab to show but leaves the model as it is.
  EXPECT_EQ(model.choose(item(model, RightSidebarTab::help)), RightSidebarTab::help);
}

}  // namespace
}  // namespace vorlix
