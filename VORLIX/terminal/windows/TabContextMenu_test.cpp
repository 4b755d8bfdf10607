/*
 * Checks the tab menu against a desktop of fake tabbed windows. A test builds a menu, extends it
 * directly or by posting the will-open notice, or performs its items and looks at the windows and
 * controllers they reached. Menus are compared by their titles, and the windows that items act on
 * by id. The projects come from a directory that installs itself for as long as it lives.
 */
#include "terminal/windows/TabContextMenu.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "base/Subscriptions.h"
#include "terminal/testing/TabbedWindows.h"
#include "terminal/windows/ProjectDirectory.h"
#include "terminal/windows/TabTitleEditing.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix {
namespace {

using testing::TabbedWindows;
using Names = std::vector<std::string>;

// Titles in order, a separator as "-".
Names titles(const Menu& menu) {
  // The palette item has no title and is no separator, so it comes out as an empty string.
  Names names;
  for (const auto& item : menu.items) names.push_back(item->separator ? "-" : item->title);
  return names;
}

const MenuItem& itemWithIdentifier(const Menu& menu, std::string_view identifier) {
  for (const auto& item : menu.items) {
    if (item->identifier == identifier) return *item;
  }
  ADD_FAILURE() << "no item " << identifier;
  // Static, because a reference to it outlives this call: ADD_FAILURE marks the test failed but
  // lets the caller go on.
  static const MenuItem none;
  return none;
}

// Four system items, the one placed after the close items, then the five appended ones, the last
// being the untitled palette.
const Names full_menu{"Close Tab",      "Close Other Tabs",  "Close Tabs to the Right", "Move Tab to New Window",
                      "Show All Tabs",  "-",                 "Rename Tab...",           "Rename with AI",
                      "Move to Project", ""};

// Not copyable, since the destructor of a copy would remove the installed directory while the
// first one was still in use. For the same reason two must not be alive at once.
class Projects final : public ProjectDirectory {
 public:
  Projects() { ProjectDirectory::install(this); }
  ~Projects() override { ProjectDirectory::install(nullptr); }
  Projects(const Projects&) = delete;
  Projects& operator=(const Projects&) = delete;

  std::optional<UUID> currentProjectId() const override { return std::nullopt; }
  std::optional<TerminalProject> currentProject() const override { return std::nullopt; }
  std::optional<TerminalProject> project(const UUID& id) const override {
    for (const TerminalProject& project : list) {
      if (project.id == id) return project;
    }
    return std::nullopt;
  }
  // Reads `list` at each call, so a change to it shows in the next menu made.
  std::vector<TerminalProject> projects() const override { return list; }

  std::vector<TerminalProject> list;
};

TEST(TabContextMenu, OnlyTheKeyWindowAmendsOnlyTabMenusAndEachItemShowsOnce) {
  TabbedWindows desktop(2);
  Subscriptions bag;
  TabContextMenu::observeTabMenus(bag, desktop.view(0));
  TabContextMenu::observeTabMenus(bag, desktop.view(1));

  Menu text;
  text.add({.title = "Copy", .action = "copy:"});
  text.add({.title = "Paste", .action = "paste:"});
  NotificationCenter::shared().post(Menu::willOpenNotification, &text);
  EXPECT_EQ(titles(text), (Names{"Copy", "Paste"}));

  const std::shared_ptr<Menu> menu = TabContextMenu::systemTabMenu(desktop.id(0));
  // The second window was not made key either, so neither observer amends the menu and its four
  // system items remain.
  desktop.view(0).key = false;
  NotificationCenter::shared().post(Menu::willOpenNotification, menu.get());
  EXPECT_EQ(titles(*menu).size(), 4U) << "amended while no window is key";

  desktop.view(0).key = true;
  NotificationCenter::shared().post(Menu::willOpenNotification, menu.get());
  // The second opening must replace the six items the first one added: ten entries in all, not
  // sixteen.
  NotificationCenter::shared().post(Menu::willOpenNotification, menu.get());
  EXPECT_EQ(titles(*menu), full_menu);
}

TEST(TabContextMenu, PutsCloseTabsToTheRightAfterTheCloseItemsItFinds) {
  const auto item = [](std::string title, std::string action) {
    return MenuItem{.title = std::move(title), .action = std::move(action)};
  };
  const struct {
    std::vector<MenuItem> items;
    Names placed;
  } cases[] = {
      {{item("Close Tab", "performClose:"), item("Close Other Tabs", "performCloseOtherTabs:"), item("Move", "m:")},
       {"Close Tab", "Close Other Tabs", "Close Tabs to the Right", "Move"}},
      {{item("Close Tab", "performClose:"), item("Move", "m:")}, {"Close Tab", "Close Tabs to the Right", "Move"}},
      {{item("Move", "m:"), item("Show", "s:")}, {"Move", "Show", "Close Tabs to the Right"}},
  };
  for (const auto& [items, placed] : cases) {
    Menu menu;
    for (const MenuItem& each : items) menu.add(each);
    // Placing needs no target; the item then merely lacks a target window.
    TabContextMenu::placeCloseTabsOnTheRight(menu, nullptr);
    // Placed again: whichever branch ran, the earlier item must give way and leave one.
    TabContextMenu::placeCloseTabsOnTheRight(menu, nullptr);
    EXPECT_EQ(titles(menu), placed);
  }
}

TEST(TabContextMenu, EveryItemActsOnTheClickedTabWhenAnotherIsKey) {
  TabbedWindows desktop(3);
  const std::shared_ptr<Menu> menu = TabContextMenu::systemTabMenu(desktop.id(1));
  // Window 0 is the key one and window 1 the clicked one, so an item that confused the two would
  // show here.
  TabContextMenu::extendTabContextMenu(*menu, desktop.view(0));
  const MenuRepresentedObject clicked = desktop.id(1);
  EXPECT_EQ(itemWithIdentifier(*menu, TabContextMenu::closeTabsOnTheRightIdentifier).targetWindow, desktop.id(1));
  for (const std::string_view identifier :
       {TabContextMenu::changeTitleIdentifier, TabContextMenu::aiRenameIdentifier, TabContextMenu::paletteIdentifier}) {
    EXPECT_EQ(itemWithIdentifier(*menu, identifier).representedObject, clicked) << identifier;
  }
  // The renames are the key window's own actions.
  EXPECT_EQ(itemWithIdentifier(*menu, TabContextMenu::changeTitleIdentifier).targetWindow, desktop.id(0));

  // Renaming edits the clicked tab in the key window's strip, and prompts
  // with its title when editing cannot start.
  desktop.view(1).setTitle("second");
  // A reference into the menu, so the menu must not be extended again while it is in use: that
  // would remove the item.
  const MenuItem& rename = itemWithIdentifier(*menu, TabContextMenu::changeTitleIdentifier);
  desktop.view(0).editsTitles = true;
  EXPECT_TRUE(TabContextMenu::perform(rename));
  EXPECT_EQ(desktop.view(0).titleEdits, std::vector{desktop.id(1)});
  EXPECT_TRUE(desktop.interaction.asked().empty());
  desktop.view(0).editsTitles = false;
  // The answer is set before the action runs, and settle then lets the prompt finish.
  desktop.interaction.answerPrompt(0, "Work");
  TabContextMenu::perform(rename);
  desktop.settle();
  ASSERT_EQ(desktop.interaction.asked().size(), 1U);
  EXPECT_EQ(desktop.interaction.asked()[0].initialText, "second");
  EXPECT_EQ(desktop.tabs[1]->titleOverride, "Work");
  EXPECT_EQ(desktop.tabs[0]->titleOverride, std::nullopt);

  TabContextMenu::chooseTabColor(itemWithIdentifier(*menu, TabContextMenu::paletteIdentifier).representedObject,
                                 TerminalTabColor::red);
  EXPECT_EQ(desktop.view(1).tabColor, TerminalTabColor::red);
  EXPECT_EQ(desktop.view(0).tabColor, TerminalTabColor::none);
}

TEST(TabContextMenu, TheSystemItemsActOnTheClickedTab) {
  TabbedWindows desktop(3);
  // Kept by the windows made, open or closed.
  const testing::FakeTerminalWindowView& first = desktop.view(0);
  const std::shared_ptr<Menu> menu = TabContextMenu::systemTabMenu(desktop.id(1));
  // The system items are taken by position: 3 is the overview, 2 the move to a new window and 1
  // closing the others. The overview comes first, while window 1 is still in the group.
  TabContextMenu::perform(*menu->items[3]);
  EXPECT_EQ(desktop.view(1).tabOverviews, 1);
  TabContextMenu::perform(*menu->items[2]);
  EXPECT_EQ(desktop.view(0).tabGroup()->windows(), (std::vector{desktop.id(0), desktop.id(2)}));
  EXPECT_TRUE(desktop.view(1).visible);

  // Window 1 has left the group, which is now 0 and 2, so closing the others for window 2 may
  // close only window 0.
  TabContextMenu::perform(*TabContextMenu::systemTabMenu(desktop.id(2))->items[1]);
  // Past the group's wait for the other tabs' answers.
  desktop.windows.queue.advance(std::chrono::milliseconds(200));
  desktop.settle();
  EXPECT_FALSE(first.visible);
  EXPECT_TRUE(desktop.view(1).visible) << "a tab of another window closed";
  EXPECT_TRUE(desktop.view(2).visible);
}

TEST(TabContextMenu, MoveToProjectListsTheProjectsAndTheWayOut) {
  const TerminalProject alpha{.id = UUID(), .name = "Alpha"};
  const TerminalProject beta{.id = UUID(), .name = "Beta"};
  const struct {
    std::vector<TerminalProject> projects;
    bool scoped;
    Names items;
  } cases[] = {
      {{}, false, {"No Projects"}},
      {{alpha, beta}, false, {"Alpha", "Beta"}},
      {{alpha, beta}, true, {"No Project", "-", "Alpha", "Beta"}},
  };
  for (const auto& [list, scoped, items] : cases) {
    // Declared before the desktop, so it is still installed while the tabs are destroyed, and gone
    // before the next case installs its own.
    Projects projects;
    projects.list = list;
    TabbedWindows desktop(1);
    if (scoped) desktop.tabs[0]->setProjectScope(alpha.id, std::nullopt);
    const std::shared_ptr<Menu> menu = TabContextMenu::makeMoveToProjectMenu(desktop.tabs[0].get());
    EXPECT_EQ(menu->title, "Move to Project");
    EXPECT_EQ(titles(*menu), items);
    for (const auto& item : menu->items) {
      if (item->separator) continue;
      EXPECT_EQ(item->enabled, !list.empty()) << item->title;
      // The tick needs both a scoped tab and the matching project; "No Project" is not ticked.
      EXPECT_EQ(item->state == MenuItemState::on, scoped && item->title == "Alpha") << item->title;
    }
  }
  {
    // The tab's project went: the way out stays.
    Projects projects;
    projects.list = {alpha};
    TabbedWindows desktop(1);
    desktop.tabs[0]->setProjectScope(alpha.id, std::nullopt);
    projects.list.clear();
    EXPECT_EQ(titles(*TabContextMenu::makeMoveToProjectMenu(desktop.tabs[0].get())),
              (Names{"No Project", "-", "No Projects"}));
  }
  // No directory is installed by now and there is no controller, and both absences lead to the
  // same notice.
  EXPECT_EQ(titles(*TabContextMenu::makeMoveToProjectMenu(nullptr)), Names{"No Projects"});
}

TEST(TabContextMenu, AnEmptyEditClearsTheOverrideAndTheSameColourChangesNothing) {
  TabbedWindows desktop(1);
  TabTitleEditing::applyEditedTitle("Work", desktop.id(0));
  EXPECT_EQ(desktop.tabs[0]->titleOverride, "Work");
  EXPECT_EQ(TabTitleEditing::titleForEditing(desktop.id(0)), "Work");
  TabTitleEditing::applyEditedTitle("", desktop.id(0));
  // Cleared means no override at all, not an override with empty text.
  EXPECT_EQ(desktop.tabs[0]->titleOverride, std::nullopt);

  const MenuRepresentedObject tab = desktop.id(0);
  TabContextMenu::chooseTabColor(tab, TerminalTabColor::teal);
  TabContextMenu::chooseTabColor(tab, TerminalTabColor::teal);
  // The first choice goes from none to teal and rebuilds the dot; the second finds teal already
  // set, so the count stays at 1.
  EXPECT_EQ(desktop.view(0).tabColorDotRebuilds, 1);
  EXPECT_EQ(TabContextMenu::paletteSelection(tab), TerminalTabColor::teal);
}

}  // namespace
}  // namespace vorlix
