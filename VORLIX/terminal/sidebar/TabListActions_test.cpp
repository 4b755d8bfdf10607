/*
 * Drives the view model's tab list commands against a simulated desktop and checks the windows,
 * sheets, undo names and stores they leave behind. The fixture builds the tabs, tags them with a
 * project if one is given, and attaches a model to the first tab's window. A test then issues a
 * command, calls settle() and reads the outcome. Commands are also given ids that match nothing,
 * to show that these change nothing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bridge/testing/RecordedAppDelegate.h"
#include "terminal/sidebar/TabListItems.h"
#include "terminal/sidebar/TerminalSidebarViewModel.h"
#include "terminal/testing/SidebarDesktop.h"

namespace vorlix {
namespace {

using Controller = std::shared_ptr<TerminalController>;
using testing::SidebarDesktop;

// Tabs of one window, all of one project when `project` is given, with a
// model attached to the first.
struct TabList {
  // `count` tabs are made and `running` is the index of the one with a running process, or none.
  // The tabs are tagged and the project listed before the model is created, so the model starts
  // with its project already in place.
  TabList(std::size_t count, std::optional<std::size_t> running, std::optional<UUID> project)
      : tabs(desktop.tabs(count, running)) {
    desktop.activityOf = [](const std::shared_ptr<BaseTerminalController>&) { return nullptr; };
    if (project) {
      desktop.directory.list = {testing::projectWith(*project, std::nullopt)};
      // All tabs share the one id here; a test that needs a tab outside the scope retags it
      // afterwards.
      for (const Controller& tab : tabs) tab->projectScope().projectId.set(*project);
    }
    model = desktop.model();
    SidebarDesktop::attach(*model, &desktop.view(tabs[0]));
    desktop.settle();
  }
  // Counts the windows the simulated desktop still holds, so a closed tab lowers it and an undone
  // close raises it again.
  std::size_t openWindows() const { return desktop.windows.desktop.windowList.size(); }
  WindowId idOf(std::size_t tab) const { return desktop.view(tabs[tab]).id(); }

  SidebarDesktop desktop;
  std::vector<Controller> tabs;
  std::shared_ptr<TerminalSidebarViewModel> model;
};

TEST(TabListActions, ClosingAllAsksOnceOnTheRunningTabNamedAfterTheScope) {
  struct Case {
    bool scoped;
    std::string action;
  };
  // Both cases tag the tabs with a project. The second leaves the scope only by switching the
  // filter to all, so the different wording comes from the filter and not from a missing project.
  for (const Case& c : {Case{true, "Close Project Tabs"}, Case{false, "Close All Tabs"}}) {
    TabList list(3, 1, UUID());
    if (!c.scoped) list.model->setTabFilterMode(TerminalSidebarViewModel::TabFilterMode::all);
    list.desktop.settle();
    ASSERT_EQ(list.model->isScopedToProject(), c.scoped);

    list.model->closeAllTabs();
    list.desktop.settle();
    ASSERT_EQ(list.desktop.interaction.sheetsShown().size(), 1U) << c.action;
    const SheetQuestion asked = list.desktop.interaction.sheetsShown().front();
    // The sheet belongs to tab 1, the running one, although the model is attached to tab 0.
    EXPECT_EQ(asked.window, list.idOf(1));
    EXPECT_EQ(asked.message, c.action + "?");
    EXPECT_EQ(asked.informative, "Tabs with running processes will be terminated.");
    EXPECT_EQ(asked.buttons, (std::vector<std::string>{c.action, "Cancel"}));
    // The answer is an index into the buttons above: 1 is Cancel, which keeps all three windows,
    // and 0 confirms.
    ASSERT_TRUE(list.desktop.interaction.answerSheet(1));
    list.desktop.settle();
    EXPECT_EQ(list.openWindows(), 3U) << c.action;

    list.model->closeAllTabs();
    list.desktop.settle();
    ASSERT_TRUE(list.desktop.interaction.answerSheet(0));
    list.desktop.settle();
    EXPECT_EQ(list.openWindows(), 0U) << c.action;
    EXPECT_EQ(list.desktop.undo.undoActionName(), c.action);
    // A single undo has to bring back all three tabs, so the whole close is one step.
    list.desktop.undo.undo();
    list.desktop.settle();
    EXPECT_EQ(list.openWindows(), 3U) << c.action;
  }
}

TEST(TabListActions, ClosingAllWithoutARunningProcessClosesAtOnce) {
  TabList list(2, std::nullopt, std::nullopt);
  list.model->closeAllTabs();
  list.desktop.settle();
  // With no running process there is no sheet to answer, and the two windows are gone after one
  // settle.
  EXPECT_TRUE(list.desktop.interaction.sheetsShown().empty());
  EXPECT_EQ(list.openWindows(), 0U);
  EXPECT_EQ(list.desktop.undo.undoActionName(), "Close All Tabs");
}

TEST(TabListActions, ClosingAllLeavesTabsOutsideTheScope) {
  const UUID shown;
  TabList list(3, std::nullopt, shown);
  list.desktop.directory.list.push_back(testing::projectWith(UUID(), std::nullopt));
  // The third tab moves to a second listed project, which leaves two of the three tabs displayed
  // for the first.
  list.tabs[2]->projectScope().projectId.set(list.desktop.directory.list[1].id);
  list.model->refresh();
  list.desktop.settle();
  ASSERT_EQ(list.model->displayedTabs.get().size(), 2U);

  list.model->closeAllTabs();
  list.desktop.settle();
  EXPECT_EQ(list.openWindows(), 1U);
  // Compares the window itself as well as the count, so the survivor is known to be the retagged
  // tab.
  EXPECT_EQ(list.desktop.windows.desktop.window(list.idOf(2)), &list.desktop.view(list.tabs[2]));
  EXPECT_EQ(list.desktop.undo.undoActionName(), "Close Project Tabs");
}

TEST(TabListActions, ThePlaceholderOpensATabOfTheProjectElseWarnsAboutItsFolder) {
  const UUID project;
  TabList list(1, std::nullopt, project);
  const PlatformWindow* const host = list.model->hostWindow();

  // The directory accepts the first request and refuses the second; only the refusal may lead to a
  // sheet.
  list.desktop.directory.opensNewTabs = true;
  list.model->openNewTabInCurrentProject();
  list.desktop.settle();
  EXPECT_TRUE(list.desktop.interaction.asked().empty());

  list.desktop.directory.opensNewTabs = false;
  list.model->openNewTabInCurrentProject();
  list.desktop.settle();
  // Both attempts are recorded with the same project and host window, since the directory is asked
  // before the warning is shown.
  const std::vector<std::pair<UUID, const PlatformWindow*>> expected{{project, host}, {project, host}};
  EXPECT_EQ(list.desktop.directory.openedInNewTab, expected);
  ASSERT_EQ(list.desktop.interaction.sheetsShown().size(), 1U);
  EXPECT_EQ(list.desktop.interaction.sheetsShown().front().message, "Project has no folder");
}

TEST(TabListActions, WithoutAProjectThePlaceholderNeverAsksTheProjects) {
  TabList list(1, std::nullopt, std::nullopt);
  list.model->openNewTabInCurrentProject();
  list.desktop.settle();
  // With no current project the command stops before it reaches the directory, so there is neither
  // a request nor a warning.
  EXPECT_TRUE(list.desktop.directory.openedInNewTab.empty());
  EXPECT_TRUE(list.desktop.interaction.asked().empty());
}

TEST(TabListActions, TheListStateFollowsTheModel) {
  const UUID project;
  TabList list(2, std::nullopt, project);
  // The selector flag is passed in by the caller, as it is not read from the model.
  const TabListState state = TabListState::of(*list.model, false);
  EXPECT_FALSE(state.isCollapsed);
  EXPECT_EQ(state.currentProjectId, project);
  EXPECT_TRUE(state.hasCurrentProject);
  EXPECT_EQ(state.displayedCount, 2U);
  EXPECT_EQ(state.pinCount, 0U);
  EXPECT_EQ(state.archiveCount, 0U);
}

TEST(TabListActions, PinsAreOpenedAndUnpinnedByIdAndAnUnknownIdDoesNothing) {
  TabList list(2, std::nullopt, std::nullopt);
  // Tab 1 gets the folder of the pin "second", so opening that pin can select a tab that already
  // exists.
  list.tabs[1]->surfaceTree.get().surfaceAt(0)->pwd.set("/work/second");
  for (const char* name : {"first", "second", "third"}) {
    list.desktop.pins.pin(name, std::string("/work/") + name, std::nullopt);
  }
  list.desktop.settle();
  ASSERT_EQ(list.model->pins.get().size(), 3U);
  const UUID first = list.model->pins.get()[0].id;
  const UUID second = list.model->pins.get()[1].id;
  const UUID third = list.model->pins.get()[2].id;
  const TabGroup& group = *list.desktop.view(list.tabs[0]).tabGroup();

  // A fresh id matches no pin: the first tab stays selected and no window is added.
  list.model->openPin(UUID());
  EXPECT_EQ(group.selectedWindow(), list.idOf(0));
  EXPECT_EQ(list.openWindows(), 2U);
  list.model->openPin(second);
  EXPECT_EQ(group.selectedWindow(), list.idOf(1));

  list.model->unpin(second);
  list.model->unpin(UUID());
  list.desktop.settle();
  // Collected in the store's order, so the comparison also shows that removing the middle pin
  // keeps the other two in place.
  std::vector<UUID> left;
  for (const TabPinStore::PinEntry& pin : list.model->pins.get()) left.push_back(pin.id);
  EXPECT_EQ(left, (std::vector<UUID>{first, third}));
}

TEST(TabListActions, ArchivedTabsRestoreIntoTheWindowAndDeleteAsOneUndoStep) {
  TabList list(1, std::nullopt, std::nullopt);
  // Undo of an archive deletion is read from the application's own undo manager below, not from
  // the desktop's as in the closing tests.
  testing::RecordedAppDelegate application;
  application.app = list.desktop.windows.app;
  const ArchivedTab restored = list.desktop.archives.archive("logs", std::nullopt);
  const ArchivedTab deleted = list.desktop.archives.archive("build", "/w/b");
  list.desktop.settle();

  list.model->restoreArchivedTab(UUID());
  list.model->deleteArchivedTab(UUID());
  list.desktop.settle();
  EXPECT_EQ(list.model->archives.get().size(), 2U);
  UndoManager& undo = application.undoManager();
  // The two unknown ids must not register an undo step either, or the name checked later could
  // belong to the wrong action.
  EXPECT_FALSE(undo.canUndo());

  list.model->restoreArchivedTab(restored.id);
  list.desktop.settle();
  EXPECT_EQ(list.openWindows(), 2U);
  // The restored tab joins the first tab's group instead of standing in a window group of its own.
  EXPECT_EQ(list.desktop.view(list.tabs[0]).tabGroup()->windows().size(), 2U);
  EXPECT_EQ(list.model->archives.get(), (std::vector<ArchivedTab>{deleted}));

  list.model->deleteArchivedTab(deleted.id);
  list.desktop.settle();
  EXPECT_TRUE(list.model->archives.get().empty());
  EXPECT_EQ(undo.undoActionName(), "Delete Archived Tab");
  undo.undo();
  list.desktop.settle();
  // Equality with the entry saved earlier shows that undo restores the same archived tab, not a
  // new one with the same name.
  EXPECT_EQ(list.model->archives.get(), (std::vector<ArchivedTab>{deleted}));
}

}  // namespace
}  // namespace vorlix
