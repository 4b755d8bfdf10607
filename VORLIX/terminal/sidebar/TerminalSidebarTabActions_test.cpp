/*
 * Drives the sidebar model's tab commands against a simulated desktop and checks the windows,
 * sheets, undo stack and stored settings that result. The tests build a TabActions, issue a
 * command through its model or a static function of the model class, and usually settle the
 * desktop so that queued work has run before anything is read. Answers to prompts are queued
 * before the command that asks, while answers to close sheets are given once the sheet is up. Tabs
 * are named by the position they were created in, which stays fixed while the group's order
 * changes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "base/SharedDateFormats.h"
#include "terminal/agents/AgentManager.h"
#include "terminal/testing/RecordedSidebarPanels.h"
#include "terminal/runtime/TabRuntime.h"
#include "terminal/sidebar/TerminalSidebarViewModel.h"
#include "terminal/testing/SidebarDesktop.h"

namespace vorlix {
namespace {

using namespace std::chrono_literals;
using Controller = std::shared_ptr<TerminalController>;
using testing::RecordedAgentManager;
using testing::SidebarDesktop;

// The shared registries would track live panes on another test's queue.
std::shared_ptr<TerminalSidebarViewModel> withoutSharedActivity(SidebarDesktop& desktop) {
  // The lookup is replaced before model() runs, so the model is built with the one that returns
  // null.
  desktop.activityOf = [](const std::shared_ptr<BaseTerminalController>&) { return nullptr; };
  return desktop.model();
}

// Tabs of one window with a model attached to its first.
struct TabActions {
  // The running argument is the position of the tab that has a process, so (3, 2) gives three tabs
  // with the last one busy. Attaching queues work, and settling here lets a test start from a
  // model that has caught up.
  explicit TabActions(std::size_t count, std::optional<std::size_t> running = std::nullopt)
      : tabs(desktop.tabs(count, running)), model(withoutSharedActivity(desktop)) {
    SidebarDesktop::attach(*model, &desktop.view(tabs[0]));
    desktop.settle();
  }
  std::size_t openWindows() const { return desktop.windows.desktop.windowList.size(); }
  WindowId idOf(std::size_t tab) const { return desktop.view(tabs[tab]).id(); }
  // The original positions of the group's tabs, in tab order.
  std::vector<std::size_t> order() const {
    // Reads the group through tab 0, which must still be open and grouped. After tab 0 of three is
    // moved to the end the result is {1, 2, 0}. A window that is not in the list would show up as
    // tabs.size().
    std::vector<std::size_t> positions;
    for (const WindowId id : desktop.view(tabs[0]).tabGroup()->windows()) {
      const auto found = std::ranges::find_if(tabs, [&](const Controller& tab) { return desktop.view(tab).id() == id; });
      positions.push_back(static_cast<std::size_t>(found - tabs.begin()));
    }
    return positions;
  }
  TabRuntime& runtime(std::size_t tab) {
    // The runtime has to be given first, because at() throws when the first surface of the tab has
    // no entry in the map.
    desktop.giveRuntime(tabs[tab]);
    return *desktop.runtimes.at(tabs[tab]->surfaceTree.get().surfaceAt(0).get());
  }

  // Declared first because the initializers of the tabs and the model use it. It is also destroyed
  // last, after the controllers and the model that were made from it.
  SidebarDesktop desktop;
  std::vector<Controller> tabs;
  std::shared_ptr<TerminalSidebarViewModel> model;
};

// Tabs 0 and 2 belong to the project of the attached tab and tab 1 to another, so two of the three
// are displayed. A bulk close must leave the hidden one alone even when its id is passed in.
TEST(TerminalSidebarTabActions, ClosingSelectedTabsSkipsAnEmptySetAndTabsFilteredOut) {
  TabActions actions(3);
  const UUID shown;
  actions.desktop.directory.list = {testing::projectWith(shown, std::nullopt), testing::projectWith(UUID(), std::nullopt)};
  actions.tabs[0]->projectScope().projectId.set(shown);
  actions.tabs[1]->projectScope().projectId.set(actions.desktop.directory.list[1].id);
  actions.tabs[2]->projectScope().projectId.set(shown);
  actions.model->refresh();
  ASSERT_EQ(actions.model->displayedTabs.get().size(), 2U);

  // Neither call names a displayed tab. Besides the window count, the undo check shows that no
  // empty undo step was registered.
  actions.model->closeSelectedTabs({});
  actions.model->closeSelectedTabs({actions.idOf(1)});
  actions.desktop.settle();
  EXPECT_EQ(actions.openWindows(), 3U);
  EXPECT_FALSE(actions.desktop.undo.canUndo());

  // A mixed set: tab 2 is displayed and closes, tab 1 is filtered out and stays, so 3 windows
  // become 2. The lookup by id then proves which one survived.
  actions.model->closeSelectedTabs({actions.idOf(1), actions.idOf(2)});
  actions.desktop.settle();
  EXPECT_EQ(actions.openWindows(), 2U);
  EXPECT_EQ(actions.desktop.windows.desktop.window(actions.idOf(1)), &actions.desktop.view(actions.tabs[1]));
}

// Tab 2 is the busy one and not the tab the model is attached to, so the sheet's window shows that
// the question goes to the tab with the process. One sheet covers the whole set.
TEST(TerminalSidebarTabActions, ABulkCloseAsksOnceOnTheTabThatRunsAProcessAndIsOneUndoStep) {
  TabActions actions(3, 2);
  const std::set<WindowId> all{actions.idOf(0), actions.idOf(1), actions.idOf(2)};

  actions.model->closeSelectedTabs(all);
  actions.desktop.settle();
  ASSERT_EQ(actions.desktop.interaction.sheetsShown().size(), 1U);
  const SheetQuestion asked = actions.desktop.interaction.sheetsShown().front();
  EXPECT_EQ(asked.window, actions.idOf(2));
  EXPECT_EQ(asked.message, "Close Selected Tabs?");
  EXPECT_EQ(asked.informative, "Tabs with running processes will be terminated.");
  EXPECT_EQ(asked.buttons, (std::vector<std::string>{"Close Selected Tabs", "Cancel"}));
  // Button positions follow the list above: 1 is Cancel and leaves the three windows open, 0
  // confirms.
  ASSERT_TRUE(actions.desktop.interaction.answerSheet(1));
  actions.desktop.settle();
  EXPECT_EQ(actions.openWindows(), 3U);

  actions.model->closeSelectedTabs(all);
  actions.desktop.settle();
  ASSERT_TRUE(actions.desktop.interaction.answerSheet(0));
  actions.desktop.settle();
  EXPECT_EQ(actions.openWindows(), 0U);
  EXPECT_EQ(actions.desktop.undo.undoActionName(), "Close Selected Tabs");
  // A single undo brings back all three windows and leaves nothing more to undo, which proves the
  // closes were grouped into one step.
  actions.desktop.undo.undo();
  actions.desktop.settle();
  EXPECT_EQ(actions.openWindows(), 3U);
  EXPECT_FALSE(actions.desktop.undo.canUndo());
}

TEST(TerminalSidebarTabActions, WithoutARunningProcessABulkCloseClosesAtOnceUnderItsName) {
  struct Case {
    const char* action;
    // The lambdas capture nothing, so they convert to plain function pointers and receive the
    // fixture made fresh for their case.
    void (*close)(TabActions&);
  };
  const std::vector<Case> cases{
      {"Close Inactive Tabs", [](TabActions& actions) { actions.model->closeInactiveTabs(); }},
      {"Close Selected Tabs",
       [](TabActions& actions) { actions.model->closeSelectedTabs({actions.idOf(0), actions.idOf(1)}); }},
  };
  // Neither tab has an agent or a working pane, so closing the inactive ones takes both, the
  // attached tab included, and the window count drops to 0 in both cases.
  for (const Case& c : cases) {
    TabActions actions(2);
    c.close(actions);
    actions.desktop.settle();
    EXPECT_TRUE(actions.desktop.interaction.sheetsShown().empty()) << c.action;
    EXPECT_EQ(actions.openWindows(), 0U) << c.action;
    EXPECT_EQ(actions.desktop.undo.undoActionName(), c.action);
  }
}

// Five tabs cover the states in order: working, waiting for input, error, a streaming agent and an
// agent that is idle. Waiting and error count as inactive, and so does merely having an agent.
TEST(TerminalSidebarTabActions, OnlyAWorkingPaneOrAStreamingAgentMakesATabActive) {
  TabActions actions(5);
  actions.runtime(0).agentActivityState.set(AgentActivityState::working);
  actions.runtime(1).agentActivityState.set(AgentActivityState::waitingInput);
  actions.runtime(2).agentActivityState.set(AgentActivityState::error);
  RecordedAgentManager agent(std::nullopt);
  agent.streaming = true;
  actions.desktop.agents[actions.tabs[3].get()] = &agent;
  RecordedAgentManager quiet(std::nullopt);
  actions.desktop.agents[actions.tabs[4].get()] = &quiet;
  // The states above were set directly on the runtimes and agents, so the model is refreshed
  // before it is asked.
  actions.model->refresh();

  // Two of the five are active, which leaves the 3 inactive tabs expected below. The picker rows
  // must carry the same flags in tab order.
  const std::vector<bool> active{true, false, false, true, false};
  for (std::size_t tab = 0; tab < active.size(); ++tab) {
    EXPECT_EQ(actions.model->isTabActive(*actions.tabs[tab]), active[tab]) << tab;
  }
  EXPECT_EQ(actions.model->inactiveTabCount(), 3U);
  const std::vector<CloseTabsPickerRow> rows = actions.model->closePickerRows();
  ASSERT_EQ(rows.size(), 5U);
  for (std::size_t tab = 0; tab < rows.size(); ++tab) {
    EXPECT_EQ(rows[tab].id, actions.idOf(tab));
    EXPECT_EQ(rows[tab].agentActive, active[tab]) << tab;
  }

  // Closes tabs 1, 2 and 4 and keeps the two active ones.
  actions.model->closeInactiveTabs();
  actions.desktop.settle();
  EXPECT_EQ(actions.openWindows(), 2U);
}

// Spaces are kept as typed: three blanks become a title of three blanks and " build " keeps both
// of its ends. Just the empty string clears the override.
TEST(TerminalSidebarTabActions, RenamingTakesTheFieldAsTypedAndEmptyRestoresTheDefault) {
  struct Case {
    std::string typed;
    std::optional<std::string> override;
  };
  const std::vector<Case> cases{{"", std::nullopt}, {"   ", "   "}, {" build ", " build "}};
  for (const Case& c : cases) {
    TabActions actions(2);
    actions.tabs[1]->titleOverride = "old";
    // Queued before renameTab asks. The first argument is the button to press, 0 for Rename and 1
    // for Cancel.
    actions.desktop.interaction.answerPrompt(0, c.typed);
    actions.model->renameTab(1);
    actions.desktop.settle();
    ASSERT_EQ(actions.desktop.interaction.asked().size(), 1U);
    const auto& asked = actions.desktop.interaction.asked().front();
    EXPECT_EQ(asked.message, "Rename Tab");
    EXPECT_EQ(asked.initialText, "old");
    EXPECT_EQ(asked.sheetOn, actions.idOf(1));
    EXPECT_EQ(asked.buttons, (std::vector<std::string>{"Rename", "Cancel"}));
    EXPECT_EQ(actions.tabs[1]->titleOverride, c.override) << "[" << c.typed << "]";
  }
  TabActions cancelled(1);
  cancelled.tabs[0]->titleOverride = "kept";
  // Cancelling with an empty field must not be taken for a confirmed empty name, which would have
  // cleared the title.
  cancelled.desktop.interaction.answerPrompt(1, "");
  cancelled.model->renameTab(0);
  cancelled.desktop.settle();
  EXPECT_EQ(cancelled.tabs[0]->titleOverride, "kept");
}

TEST(TerminalSidebarTabActions, RestartingOpensInTheOldFolderWithTheOldNameAndTypesTheLastCommand) {
  struct Case {
    const char* what;
    std::optional<std::string> lastCommand;
    std::optional<std::string> foreground;
    // Whether the marker file is expected to appear.
    bool typed;
  };
  // In the first case both commands are known and the last one must win. In the second the last
  // command is present but empty, and it must not fall back to the foreground command, which would
  // create the file and so give itself away.
  const std::vector<Case> cases{
      {"the last command over the foreground one", "touch MARK", "sleep 100", true},
      {"an empty last command types nothing", "", "touch MARK", false},
  };
  for (const Case& c : cases) {
    TabActions actions(2);
    const std::filesystem::path folder = actions.desktop.windows.folder.path();
    const std::string mark = (folder / "restarted").string();
    // Puts a real path in place of MARK, so that a command the new shell runs leaves a file the
    // test can look for. An unset line or one without MARK passes through as it is.
    const auto replaced = [&](std::optional<std::string> line) {
      if (line && line->find("MARK") != std::string::npos) line->replace(line->find("MARK"), 4, mark);
      return line;
    };
    TabRuntime& runtime = actions.runtime(1);
    runtime.lastCommand.set(replaced(c.lastCommand));
    runtime.foregroundArgv.set(replaced(c.foreground));
    actions.tabs[1]->surfaceTree.get().surfaceAt(0)->pwd.set(folder.string());
    actions.tabs[1]->titleOverride = "mine";
    actions.model->refresh();
    // The restarted tab is a new controller, found below as the one that was not in this list.
    const std::vector<TerminalController*> before = TerminalController::all();
    const WindowId old = actions.idOf(1);

    actions.model->restartTab(1);
    actions.desktop.settle();
    std::vector<TerminalController*> after = TerminalController::all();
    std::erase_if(after, [&](TerminalController* controller) { return std::ranges::count(before, controller) != 0; });
    ASSERT_EQ(after.size(), 1U) << c.what;
    EXPECT_EQ(after[0]->titleOverride, "mine") << c.what;
    ASSERT_NE(after[0]->focusedSurface(), nullptr) << c.what;
    ASSERT_NE(after[0]->focusedSurface()->surfaceModel, nullptr) << c.what;
    EXPECT_EQ(actions.desktop.windows.desktop.window(old), nullptr) << c.what;
    // The shell is up by then in real time; here the clock is the test's.
    const nimbrel_surface_t surface = after[0]->focusedSurface()->surface();
    // The command is typed after a delay on the queue's clock. Waiting for a foreground process
    // first means the shell is there to receive it when the clock is moved on.
    ASSERT_TRUE(actions.desktop.windows.queue.runUntil([&] { return nimbrel_surface_foreground_pid(surface) > 0; }));
    actions.desktop.windows.queue.advance(TerminalSidebarViewModel::restartTypingDelay);
    // When the file is expected the wait ends as soon as it exists, within 10 seconds. Otherwise
    // the full 1.5 seconds pass to show that nothing was typed.
    const bool appeared =
        actions.desktop.windows.queue.runUntil([&] { return std::filesystem::exists(mark); }, c.typed ? 10s : 1500ms);
    EXPECT_EQ(appeared, c.typed) << c.what;
    // A shell that has not reported its folder passes; a different reported folder fails.
    EXPECT_EQ(after[0]->focusedSurface()->pwd.get().value_or(folder.string()), folder.string()) << c.what;
  }
}

// The destination is a gap between rows, counted before the row is taken out. Dropping row 0 at
// gap 2 puts it between rows 1 and 2, giving {1, 0, 2}, while gaps 0 and 1 both leave it where it
// was.
TEST(TerminalSidebarTabActions, DroppingARowMovesItsTabToThatDisplayedPlace) {
  struct Case {
    std::size_t source;
    std::size_t destination;
    std::vector<std::size_t> order;
  };
  const std::vector<Case> cases{
      {0, 1, {0, 1, 2}}, {0, 0, {0, 1, 2}}, {0, 3, {1, 2, 0}}, {0, 2, {1, 0, 2}}, {2, 0, {2, 0, 1}}, {2, 1, {0, 2, 1}},
  };
  for (const Case& c : cases) {
    TabActions actions(3);
    actions.model->moveTab(c.source, c.destination);
    actions.desktop.settle();
    EXPECT_EQ(actions.order(), c.order) << c.source << " to " << c.destination;
  }
}

TEST(TerminalSidebarTabActions, ReorderingKeepsTheKeyTab) {
  // The key tab is the selected tab of its frame, made key again.
  struct Case {
    std::size_t source;
    std::size_t destination;
    std::vector<std::size_t> order;
  };
  // The first case moves the key tab itself, the second moves another tab past it.
  for (const Case& c : {Case{0, 3, {1, 2, 0}}, Case{2, 0, {2, 0, 1}}}) {
    TabActions actions(3);
    actions.desktop.view(actions.tabs[0]).makeKeyAndOrderFront();
    // Counted after the tab was made key above, so a higher count later can come just from the
    // move.
    const int keys = actions.desktop.view(actions.tabs[0]).makeKeys;
    actions.model->moveTab(c.source, c.destination);
    actions.desktop.settle();
    EXPECT_EQ(actions.order(), c.order) << c.source;
    EXPECT_EQ(actions.desktop.view(actions.tabs[0]).tabGroup()->selectedWindow(), actions.idOf(0)) << c.source;
    EXPECT_GT(actions.desktop.view(actions.tabs[0]).makeKeys, keys) << c.source;
    // Tab 0 ends up last, at 2, when it was moved itself, and at 1 when tab 2 was put in front of
    // it.
    EXPECT_EQ(actions.model->activeTabIndex.get(), c.source == 0 ? 2U : 1U) << c.source;
  }
}

TEST(TerminalSidebarTabActions, AnOpenPinnedTabIsFocusedAndAnEmptyFolderOpensWithoutOne) {
  TabActions actions(2);
  actions.tabs[1]->surfaceTree.get().surfaceAt(0)->pwd.set("/work/pinned");
  // Pin 0 can be matched by its folder. Pin 1 has a different folder and is matched by the title
  // given to tab 0, and pin 2 has neither to match on.
  actions.desktop.pins.pin("by folder", "/work/pinned", std::nullopt);
  actions.tabs[0]->titleOverride = "named";
  actions.desktop.pins.pin("by name", "/elsewhere", "named");
  actions.desktop.pins.pin("empty folder", "", std::nullopt);
  // Tab 0 is selected first, so opening pin 0 has to change the selection to tab 1 to pass.
  actions.desktop.view(actions.tabs[0]).makeKeyAndOrderFront();

  const TabGroup& group = *actions.desktop.view(actions.tabs[0]).tabGroup();
  TerminalSidebarViewModel::openPinnedTab(0, actions.desktop.pins);
  EXPECT_EQ(group.selectedWindow(), actions.idOf(1));
  TerminalSidebarViewModel::openPinnedTab(1, actions.desktop.pins);
  EXPECT_EQ(group.selectedWindow(), actions.idOf(0));
  EXPECT_EQ(actions.openWindows(), 2U);
  // There are three pins, so 7 is out of range and must do nothing.
  TerminalSidebarViewModel::openPinnedTab(7, actions.desktop.pins);
  EXPECT_EQ(actions.openWindows(), 2U);

  TerminalSidebarViewModel::openPinnedTab(2, actions.desktop.pins);
  actions.desktop.settle();
  ASSERT_EQ(actions.openWindows(), 3U);
}

TEST(TerminalSidebarTabActions, TheModeInForcePostsNothingAndAnotherIsStoredAndAnnounced) {
  TabActions actions(1);
  std::vector<std::string> posted;
  // The observer writes to a local vector and the notification center is shared, so the token has
  // to be removed before the test ends.
  const ObserverToken token = NotificationCenter::shared().addObserver(
      TerminalSidebarViewModel::tabFilterModeChanged, nullptr,
      [&](const Notification& notification) { posted.push_back(*notification.userInfo.get<std::string>("mode")); });
  // Setting the current mode again must not post, or observers would react to a change that did
  // not happen.
  actions.model->setTabFilterMode(actions.model->tabFilterMode.get());
  EXPECT_TRUE(posted.empty());
  actions.model->setTabFilterMode(TerminalSidebarViewModel::TabFilterMode::all);
  EXPECT_EQ(posted, (std::vector<std::string>{"all"}));
  EXPECT_EQ(actions.desktop.windows.defaults.stringValue(TerminalSidebarViewModel::tabFilterModeKey), "all");
  NotificationCenter::shared().removeObserver(token);
}

TEST(TerminalSidebarTabActions, ASessionNamedWithSpacesSavesNothingAndTheDefaultNameCarriesTheDate) {
  const Date date = Date::now();
  EXPECT_EQ(TerminalSidebarViewModel::defaultSessionName(date),
            "Session " + formatDate(SharedDateFormat::mediumDateShortTime, date));

  TabActions actions(1);
  // The first button is pressed with a name of spaces, so the empty list at the end comes from the
  // name being refused and not from a cancel.
  actions.desktop.interaction.answerPrompt(0, "   ");
  actions.model->captureSession();
  actions.desktop.settle();
  ASSERT_EQ(actions.desktop.interaction.asked().size(), 1U);
  EXPECT_EQ(actions.desktop.interaction.asked().front().message, "Save Session");
  EXPECT_TRUE(actions.desktop.interaction.asked().front().initialText.starts_with("Session "));
  EXPECT_EQ(actions.desktop.interaction.asked().front().sheetOn, actions.idOf(0));
  EXPECT_TRUE(actions.desktop.sessions.named.get().empty());
}

}  // namespace
}  // namespace vorlix
