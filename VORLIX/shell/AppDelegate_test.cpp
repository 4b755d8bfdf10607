/*
 * Runs a whole application delegate against the fixture's fakes, from the launch through
 * activation, hiding and configuration reloads to the quit. A test first calls make(), which
 * builds the delegate from configuration text, then usually launch(), acts on it and drains the
 * queue, since much of the delegate's work is posted there and not done in the call. Window
 * requests show up as words in windows.calls, in the order they were made. Tests that need several
 * delegates call TearDown() between them, and some stop the bridge first, because it belongs to
 * the fixture and holds a bound socket.
 */
#include "shell/AppDelegate.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>

#include <thread>

#include "agent/mcp/AgentMCPServerBridge.h"
#include "agent/store/AgentSessionStore.h"
#include "base/SharedJSONCoders.h"
#include "base/CoreFailureReports.h"
#include "base/Defaults.h"
#include "base/KeyDownMonitorCoordinator.h"
#include "base/StoreFailureReporter.h"
#include "base/VorlixServiceDomain.h"
#include "base/testing/LogCapture.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/RecordedDiagnostics.h"
#include "base/testing/TemporaryFolder.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/testing/CoreForTests.h"
#include "platform/testing/FakeDesktopAppearance.h"
#include "platform/testing/FakeUserNotifications.h"
#include "projects/ProjectRemoval.h"
#include "base/process/ProcessRunner.h"
#include "projects/WorktreeRunner.h"
#include "terminal/sidebar/WorkspaceRunner.h"
#include "shell/testing/AppDelegateFixture.h"
#include "terminal/BroadcastInputController.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using testing::FakeUserNotifications;
using AppDelegateTest = testing::AppDelegateFixture;

// Keeps only the lines of one category, in the order logged, so that a test can count or compare
// them without regard to what other parts log meanwhile.
std::vector<std::string> messagesOf(const testing::LogCapture& log, std::string_view category) {
  std::vector<std::string> messages;
  for (const testing::LogEntry& entry : log.entries()) {
    if (entry.category == category) messages.push_back(entry.message);
  }
  return messages;
}

TEST_F(AppDelegateTest, IsTheSharedDelegateWhileItLivesWithItsMenuLoaded) {
  EXPECT_EQ(AppDelegate::shared(), nullptr);
  AppDelegate& made = make();
  EXPECT_EQ(AppDelegate::shared(), &made);
  EXPECT_EQ(AppDelegateActions::installed(), &made);
  EXPECT_EQ(made.nimbrel->readiness.get(), App::Readiness::ready);
  // Loaded with the delegate, before the launch, its items the outlets'.
  EXPECT_EQ(made.menuAbout.get(), made.mainMenu().itemAt({"Help", "About VORLIX"}));
  EXPECT_EQ(made.menuMoveSplitDividerRight.get(),
            made.mainMenu().itemAt({"Window", "Resize Split", "Move Divider Right"}));
  EXPECT_EQ(made.menuServices, nullptr);
  EXPECT_THAT(made.dockMenu.items, IsEmpty());
  EXPECT_EQ(&made.undoManager(), &made.undoManager());
  EXPECT_EQ(&made.menuShortcutManager(), &made.nimbrel->menuShortcutManager());
  // Destroying the delegate has to clear both shared pointers, or later callers would reach a dead
  // object.
  delegate.reset();
  EXPECT_EQ(AppDelegate::shared(), nullptr);
  EXPECT_EQ(AppDelegateActions::installed(), nullptr);
}

TEST_F(AppDelegateTest, SecureInputKeepsTheRequestAndStoresIt) {
  AppDelegate& made = make();
  using Mode = AppDelegate::SecureInputMode;
  struct Step {
    Mode mode;
    bool requested;
  };
  // The steps form one chain, each starting from the request the step before it left. They include
  // on while on and off while off, which change nothing, and toggles from both sides. The last one
  // ends at false, so the second round of the loop starts where the first did.
  const Step steps[] = {{Mode::on, true},     {Mode::on, true},      {Mode::toggle, false},
                        {Mode::toggle, true}, {Mode::off, false},    {Mode::off, false},
                        {Mode::toggle, true}, {Mode::toggle, false}};
  const std::shared_ptr<MenuItem> shared = MenuItem::make({.title = "Secure Keyboard Entry"});
  const MenuItem& item = *shared;
  for (const bool connected : {false, true}) {
    made.menuSecureInput = connected ? shared : nullptr;
    for (const Step& step : steps) {
      made.setSecureInput(step.mode);
      EXPECT_EQ(made.secureInputRequested(), step.requested);
      EXPECT_EQ(defaults.boolValue("SecureInput"), step.requested);
      if (connected) {
        EXPECT_EQ(item.state, step.requested ? MenuItemState::on : MenuItemState::off);
      }
    }
  }
}

TEST_F(AppDelegateTest, AStoredSecureInputRequestComesBackAtLaunch) {
  for (const bool stored : {false, true}) {
    defaults.set("SecureInput", stored);
    make();
    launch();
    EXPECT_EQ(delegate->secureInputRequested(), stored);
    EXPECT_EQ(defaults.boolValue("SecureInput"), stored);
    // Called by hand so that the next round builds a new delegate. The test framework calls it
    // again after the test, so it has to bear being run repeatedly.
    TearDown();
  }
}

TEST_F(AppDelegateTest, TheQuickTerminalIsMadeOnceAndUsesAPendingStateOnce) {
  AppDelegate& made = make("quick-terminal-position = left\n");
  launch();
  const QuickTerminalRestorableState saved{"A", nlohmann::json{{"version", 1}}, {}};
  // The pending state is handed to the first quickController() call, which turns the variant into
  // the initialized one. The second call returns the same controller, so the list of made
  // terminals stays at one entry holding the saved state.
  made.quickTerminalControllerState = QuickTerminalPendingRestore{saved};
  const std::shared_ptr<QuickTerminalController> first = made.quickController();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(made.quickController(), first);
  ASSERT_EQ(quick_terminals_made.size(), 1u);
  EXPECT_EQ(quick_terminals_made[0].first, QuickTerminalPosition::left);
  EXPECT_EQ(quick_terminals_made[0].second, saved);
  EXPECT_TRUE(std::holds_alternative<QuickTerminalInitialized>(made.quickTerminalControllerState));
}

TEST_F(AppDelegateTest, FindsOnlyTheSurfacesOfOpenPanes) {
  AppDelegate& made = make();
  panes = {SurfaceViewModel::create(*made.nimbrel), SurfaceViewModel::create(*made.nimbrel)};
  const UUID closed = panes[0]->id;
  const UUID open = panes[1]->id;
  EXPECT_EQ(made.findSurface(closed), panes[0]);
  // Erasing the first pane moves the open one to index 0, which is why panes[0] stands for it from
  // here on.
  panes.erase(panes.begin());
  queue.runUntilIdle();
  EXPECT_EQ(made.findSurface(closed), nullptr);
  EXPECT_EQ(made.findSurface(open), panes[0]);
  EXPECT_EQ(made.findSurface(UUID()), nullptr);
  const auto dragged = SurfaceViewModel::fromTransferData(*made.nimbrel, panes[0]->transferData());
  ASSERT_TRUE(dragged) << "the core app looks dragged panes up through the delegate";
  EXPECT_EQ(*dragged, panes[0]);
}

TEST_F(AppDelegateTest, FindsTheQuickTerminalsPanesToo) {
  AppDelegate& made = make("quick-terminal-position = top\n");
  launch();
  const std::shared_ptr<QuickTerminalController> quick = made.quickController();
  ASSERT_NE(quick, nullptr);
  // The quick terminal is checked for its pane only after show() and a drained queue. The test
  // puts nothing in the fixture's pane list, so the pane has to be found through the controller.
  quick->show();
  queue.runUntilIdle();
  ASSERT_EQ(quick->panes().size(), 1u);
  const std::shared_ptr<SurfaceViewModel> pane = quick->panes()[0];
  EXPECT_EQ(made.findSurface(pane->id), pane);
  EXPECT_EQ(made.findSurface(UUID()), nullptr);
}

TEST_F(AppDelegateTest, TheFirstActivationOpensOneWindowWithoutAnUndoStep) {
  make();
  launch();
  EXPECT_TRUE(delegate->applicationHasBecomeActive) << "activated after the deferred start at the latest";
  EXPECT_THAT(windows.calls, ElementsAre("open"));
  // Registration is off just while the window opens and on again afterwards; otherwise the user's
  // first undo could close the window the launch opened.
  EXPECT_THAT(windows.undo_registration_while_opening, ElementsAre(false));
  EXPECT_TRUE(delegate->undoManager().isUndoRegistrationEnabled());
  EXPECT_THAT(delegate->dockMenu.items.size(), 2u);
}

TEST_F(AppDelegateTest, ALaunchFromATerminalActivatesAtOnceAndComesToTheFront) {
  make("", LaunchSource::cli);
  delegate->applicationDidFinishLaunching();
  EXPECT_TRUE(delegate->applicationHasBecomeActive);
  // The queue has not been drained yet, so the window opened inside the call itself. Coming to the
  // front is posted and shows up only after the drain.
  EXPECT_THAT(windows.calls, ElementsAre("open"));
  queue.runUntilIdle();
  EXPECT_THAT(windows.calls, ElementsAre("open", "bring to front"));
}

TEST_F(AppDelegateTest, WhichActivationOpensAWindow) {
  struct Case {
    const char* what;
    std::string config;
    bool restored;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"initial window", "", false, {"open"}},
      {"no initial window", "initial-window = false\n", false, {}},
      {"a restored window", "", true, {}},
  };
  for (const Case& test : cases) {
    windows = {};
    make(test.config);
    delegate->applyConfig(delegate->nimbrel->config.get());
    delegate->didReceiveWindowRestoration = test.restored;
    delegate->applicationDidBecomeActive();
    // The restoration in progress opens its window before the check runs.
    if (test.restored) windows.terminals = 1;
    // The activation only posts its check, which is why terminals can be set to 1 after it: the
    // check looks at the windows when it runs and finds the restored one.
    queue.runUntilIdle();
    EXPECT_EQ(windows.calls, test.calls) << test.what;
    // All windows closed: a second activation still opens none.
    windows.terminals = 0;
    windows.calls.clear();
    delegate->applicationDidBecomeActive();
    queue.runUntilIdle();
    EXPECT_THAT(windows.calls, IsEmpty()) << test.what;
    TearDown();
  }
}

// The restored windows' commands ended at once and the last one closing
// quit before the first activation's windows opened; the teardown runs what
// is left on the queue.
TEST_F(AppDelegateTest, AnApplicationThatQuitBeforeItsFirstWindowOpensNone) {
  // The two rounds cover both orders. In the first the activation has posted its check before the
  // quit, in the second it comes after it. Nothing may open either way, so looking for a finished
  // quit only when the work is posted would not do for the first round.
  for (const bool restored : {true, false}) {
    windows = {};
    make();
    delegate->applyConfig(delegate->nimbrel->config.get());
    delegate->didReceiveWindowRestoration = restored;
    // Restored: the activation came while the restored window was open.
    if (restored) delegate->applicationDidBecomeActive();
    delegate->terminate(false);
    if (!restored) delegate->applicationDidBecomeActive();
    queue.runUntilIdle();
    EXPECT_THAT(windows.calls, ElementsAre("quit")) << restored;
    TearDown();
  }
}

TEST_F(AppDelegateTest, HidingRecordsEachShowingWindowOnceAndActivationForgetsIt) {
  AppDelegate& made = make();
  windows.shown = {
      {.window = 1, .visible = true, .fullScreen = false, .selectedInGroup = 2},
      {.window = 2, .visible = true, .fullScreen = false, .selectedInGroup = 2},  // a tab of the same frame
      {.window = 3, .visible = true, .fullScreen = true, .selectedInGroup = 0},
      {.window = 4, .visible = false, .fullScreen = false, .selectedInGroup = 0},
      {.window = 5, .visible = true, .fullScreen = false, .selectedInGroup = 0},
  };
  windows.key = 5;
  made.applicationDidHide();
  ASSERT_TRUE(made.hiddenState);
  // Windows 1 and 2 share a frame whose selected tab is 2, so 2 stands for both. Window 3 is full
  // screen and 4 is not visible, so both are left out; 5 has no group and counts for itself.
  EXPECT_THAT(made.hiddenState->hiddenWindows, ElementsAre(2, 5));
  EXPECT_EQ(made.hiddenState->keyWindow, 5u);
  made.applicationDidBecomeActive();
  EXPECT_FALSE(made.hiddenState);
}

TEST_F(AppDelegateTest, ToggleVisibilityMinimisesWhatShowsAndBringsBackExactlyThat) {
  AppDelegate& made = make();
  windows.shown = {{.window = 1, .visible = true, .fullScreen = false, .selectedInGroup = 0},
                   {.window = 2, .visible = true, .fullScreen = false, .selectedInGroup = 0}};
  windows.key = 2;
  made.toggleVisibility();
  EXPECT_THAT(windows.calls, ElementsAre("minimise 1", "minimise 2"));
  // Whether the application is active decides what the toggle does here: active hides, inactive
  // brings back. The windows come to the front in recorded order and the key window is named last,
  // so that it ends with the focus.
  windows.active = false;
  windows.calls.clear();
  made.toggleVisibility();
  EXPECT_THAT(windows.calls, ElementsAre("activate", "front 1", "front 2", "key 2"));
  EXPECT_FALSE(made.hiddenState);

  // Nothing to hide behind a full-screen key window, or without one.
  windows.active = true;
  windows.calls.clear();
  // Window 2 is still the key one, so its being full screen is enough to stop the toggle although
  // window 1 could be hidden.
  windows.shown[1].fullScreen = true;
  made.toggleVisibility();
  windows.key = 0;
  made.toggleVisibility();
  EXPECT_THAT(windows.calls, IsEmpty());
  EXPECT_TRUE(made.applicationShouldHandleReopen(false));
}

TEST_F(AppDelegateTest, BringAllToFrontRaisesEachShowingWindowOnceThenTheKeyOne) {
  AppDelegate& made = make();
  windows.shown = {{.window = 1, .visible = true, .fullScreen = false, .selectedInGroup = 2},
                   {.window = 2, .visible = true, .fullScreen = false, .selectedInGroup = 2},
                   {.window = 3, .visible = false, .fullScreen = false, .selectedInGroup = 0},
                   {.window = 4, .visible = true, .fullScreen = false, .selectedInGroup = 0}};
  windows.key = 2;
  for (const bool active : {false, true}) {
    windows.active = active;
    windows.calls.clear();
    made.bringAllToFront();
    // Windows 1 and 2 are tabs of one frame, so only the selected 2 is raised, and 3 is not
    // visible. The key window is named last, after 4 was raised. An active application needs no
    // activation, so that entry goes in front only for the first round.
    std::vector<std::string> expected = {"front 2", "front 4", "key 2"};
    if (!active) expected.insert(expected.begin(), "activate");
    EXPECT_EQ(windows.calls, expected) << active;
  }
}

TEST_F(AppDelegateTest, TheDockMenuHoldsItsTwoItemsAfterAnyNumberOfRebuilds) {
  AppDelegate& made = make();
  launch();
  // Each rebuild must replace the items: adding to them would leave eight after the launch's own
  // and three rebuilds.
  for (int rebuild = 0; rebuild < 3; ++rebuild) made.rebuildDockMenu();
  std::vector<std::pair<std::string, std::string>> items;
  for (const std::shared_ptr<MenuItem>& item : made.applicationDockMenu().items) {
    EXPECT_FALSE(item->keyEquivalent);
    items.emplace_back(item->title, item->action.value_or(""));
  }
  EXPECT_THAT(items, ElementsAre(std::pair<std::string, std::string>{"New Window", "newWindow:"},
                                 std::pair<std::string, std::string>{"New Tab", "newTab:"}));
  // The delegate's own commands answer them: each opens a window while
  // there is none to add a tab to.
  for (const std::shared_ptr<MenuItem>& item : made.applicationDockMenu().items) {
    EXPECT_TRUE(made.mainMenu().trigger(*item)) << item->title;
  }
  EXPECT_EQ(TerminalController::all().size(), 2u);
}

TEST_F(AppDelegateTest, TheDeferredStartOfAGoneDelegateDoesNothing) {
  testing::LogCapture log;
  make();
  delegate->applicationDidFinishLaunching();
  windows.calls.clear();
  // The delegate goes while its deferred start is still on the queue, so the queued work must
  // notice that its owner is gone. The line about parts not in this build is written by that
  // start, so its absence shows that it did not run.
  delegate.reset();
  settle();
  EXPECT_THAT(windows.calls, IsEmpty());
  for (const testing::LogEntry& entry : log.entries()) EXPECT_FALSE(entry.message.starts_with("not in this build"));
}

TEST_F(AppDelegateTest, TheRestorationEntryCarriesAPendingQuickTerminal) {
  AppDelegate& made = make();
  EXPECT_TRUE(made.applicationSupportsSecureRestorableState());
  const QuickTerminalRestorableState saved{"B", nlohmann::json{{"version", 1}}, {}};
  made.quickTerminalControllerState = QuickTerminalPendingRestore{saved};
  nlohmann::json coder = nlohmann::json::object();
  made.applicationWillEncodeRestorableState(coder);
  // Cleared so that the pending state found below can come only from the coder, not from what was
  // set before.
  made.quickTerminalControllerState = std::monostate{};
  made.applicationDidDecodeRestorableState(coder);
  const auto* pending = std::get_if<QuickTerminalPendingRestore>(&made.quickTerminalControllerState);
  ASSERT_NE(pending, nullptr);
  EXPECT_EQ(pending->state, saved);
}

}  // namespace
}  // namespace vorlix

namespace vorlix {
namespace {

TEST_F(AppDelegateTest, TheLaunchBindsTheLockAndSafeModeLeavesItFree) {
  for (const bool safe_mode : {false, true}) {
    testing::LogCapture log;
    make("", LaunchSource::app, safe_mode);
    launch();
    EXPECT_EQ(bridge.isBound(), !safe_mode);
    EXPECT_EQ(delegate->crashSentinel().safeMode(), safe_mode);
    const std::vector<std::string> lines = messagesOf(log, "AppCrashSentinel");
    const bool skipped = std::ranges::find(lines, "Skipping optional subsystem in safe mode: MCP server bridge") != lines.end();
    EXPECT_EQ(skipped, safe_mode);
    EXPECT_TRUE(delegate->launchSequence().deferredDone.get());
    // The bridge belongs to the fixture, so a binding left from the first round could make the
    // safe-mode round look bound.
    bridge.stop();
    TearDown();
  }
}

TEST_F(AppDelegateTest, TheNotInThisBuildLineNamesExactlyTheUnboundEntries) {
  testing::LogCapture log;
  make();
  launch();
  std::string expected = "not in this build: ";
  for (const std::string_view name : delegate->launchSequence().unboundNames()) {
    // A comma goes in front of every name but the first, which is known by the text still ending
    // in a colon and a space: names a and b give "not in this build: a, b". The names come from
    // the launch sequence itself, so binding one more entry needs no change here.
    if (!expected.ends_with(": ")) expected += ", ";
    expected += name;
  }
  const std::vector<std::string> lines = messagesOf(log, "AppDelegate");
  EXPECT_EQ(std::ranges::count(lines, expected), 1) << expected;
  // The comparison above would hold whatever the sequence's own list said, so these names tie the
  // line to entries that are known to be bound.
  for (const std::string_view bound :
       {"secure keyboard entry", "observers", "SIGUSR2 reload", "MCP server bridge", "core failure reports"}) {
    EXPECT_EQ(expected.find(bound), std::string::npos) << bound;
  }
  EXPECT_NE(expected.find("updater"), std::string::npos);
  bridge.stop();
}

TEST_F(AppDelegateTest, EveryLaunchLeavesBroadcastInputsOneKeyHandlerAtItsPriority) {
  const auto broadcastHandlers = [] {
    // Handlers are told apart by priority alone, so any other handler registered at 200 would be
    // counted too and break the test.
    return std::ranges::count(KeyDownMonitorCoordinator::shared().entries(), 200,
                              &KeyDownMonitorCoordinator::Entry::priority);
  };
  // The coordinator is shared between the launches, so a handler left over from the first would
  // show as a count of 2 in the second.
  for (int run = 0; run < 2; ++run) {
    make();
    launch();
    EXPECT_TRUE(BroadcastInputController::shared().registered());
    EXPECT_EQ(broadcastHandlers(), 1);
    bridge.stop();
    TearDown();
  }
}

// Sent from another thread while the main thread reloads.
TEST_F(AppDelegateTest, SIGUSR2ReloadsTheConfigurationFromItsFiles) {
  testing::LogCapture log;
  make();
  launch();
  ASSERT_TRUE(delegate->derivedConfig.initialWindow);
  testing::writeFile(config_path, "initial-window = false\n");
  // Signals of this kind do not queue: one that comes while another is pending merges with it.
  // Five sends can therefore give from one to five reloads, which is why the checks below use a
  // range. The signal goes to the process, so either thread may take it.
  std::thread sender([] {
    for (int signal = 0; signal < 5; ++signal) {
      kill(getpid(), SIGUSR2);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
  const auto reloads = [&log] {
    return std::ranges::count(messagesOf(log, "nimbrel"), "reloading configuration in response to SIGUSR2");
  };
  // Ends when a reload is logged and its new setting has reached the delegate, as the two need not
  // come together. At 2 ms a turn, 500 turns wait at least a second before giving up.
  for (int turn = 0; turn < 500 && (reloads() == 0 || delegate->derivedConfig.initialWindow); ++turn) {
    queue.runUntilIdle();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // Joined before the last drain, so that no more signals are sent after it and the count is
  // settled.
  sender.join();
  queue.runUntilIdle();
  EXPECT_GE(reloads(), 1);
  EXPECT_LE(reloads(), 5);
  EXPECT_FALSE(delegate->derivedConfig.initialWindow) << "the reloaded configuration reached the delegate";
  bridge.stop();
}

// The core picks the half of "theme = light:…,dark:…" that the desktop's
// look asks for: at the launch, and after a change of the desktop's.
TEST_F(AppDelegateTest, TheCoresColourSchemeFollowsTheDesktopsAppearance) {
  testing::FakeDesktopAppearance desktop;
  testing::writeFile(folder.path() / "light", "background = #eeeeee\n");
  testing::writeFile(folder.path() / "dark", "background = #112233\n");
  const std::string theme =
      "theme = light:" + (folder.path() / "light").string() + ",dark:" + (folder.path() / "dark").string() + "\n";
  // The core re-reads the configuration on a thread of its own.
  const auto backgroundBecomes = [this](std::string_view hex) {
    const std::optional<Rgba> wanted = Rgba::fromHexString(hex);
    // Waits up to 200 times 25 ms, about 5 seconds, but goes on as soon as something is posted.
    // The configuration is fetched anew each turn because a re-read may put another object in its
    // place.
    for (int wait = 0; wait < 200; ++wait) {
      queue.runUntilIdle();
      if (delegate->nimbrel->config.get()->backgroundColor() == wanted) return true;
      queue.waitForPost(std::chrono::milliseconds(25));
    }
    return false;
  };
  for (const auto& [at_launch, launch_background] :
       {std::pair{DesktopColorScheme::dark, "112233"}, std::pair{DesktopColorScheme::light, "eeeeee"}}) {
    desktop.setColorScheme(at_launch);
    make(theme);
    launch();
    EXPECT_TRUE(backgroundBecomes(launch_background)) << launch_background;
    TearDown();
  }
  desktop.setColorScheme(DesktopColorScheme::light);
  make(theme);
  launch();
  // Changed without waiting for the light background to arrive, so the dark look must win even if
  // the first re-read is still under way.
  desktop.setColorScheme(DesktopColorScheme::dark);
  EXPECT_TRUE(backgroundBecomes("112233"));
  bridge.stop();
  // Before the desktop it follows.
  TearDown();
}

TEST_F(AppDelegateTest, TheCoresActionsReachTheDelegate) {
  AppDelegate& made = make();
  // The core floated the key window's pane; the mark reads the window.
  const std::shared_ptr<TerminalController> controller = terminals.open();
  terminals.desktop.key = controller->window();
  for (const WindowLevel level : {WindowLevel::floating, WindowLevel::normal}) {
    controller->window()->setLevel(level);
    made.syncFloatOnTopMenu(level == WindowLevel::floating);
    EXPECT_EQ(made.menuFloatOnTop->state, level == WindowLevel::floating ? MenuItemState::on : MenuItemState::off);
  }
  AppDelegateActions& actions = made;
  actions.toggleQuickTerminal(*made.nimbrel);
  EXPECT_TRUE(made.quickController()->visible());
  actions.toggleQuickTerminal(*made.nimbrel);
  EXPECT_FALSE(made.quickController()->visible());
  EXPECT_EQ(&actions.undoManager(), &made.undoManager());
  actions.closeAllWindows();
  actions.quit();
  EXPECT_THAT(windows.calls, ElementsAre("close all", "quit"));
}

TEST_F(AppDelegateTest, AnAcceptedQuitRunsTheTerminationOnceThenLeavesTheEventLoop) {
  FakeUserNotifications notices;
  AppDelegate& made = make();
  launch();
  windows.calls.clear();
  windows.shown = {{.window = 1, .visible = true}};
  // One connected client makes the MCP server a running item, and that is what the quit asks
  // about. The same item is then the one category to stop.
  bridge.state.set({.clientCount = 1});
  notices.add({"shown", {}});
  const auto notices_removed = [&] { return std::ranges::count(notices.removed, "shown"); };

  quit_dialogs.cancels = true;
  made.terminate();
  EXPECT_THAT(quit_dialogs.asked, ElementsAre("running items"));
  // A cancelled quit must leave everything as it was, so the event loop goes on and the shown
  // notification stays too.
  EXPECT_THAT(windows.calls, IsEmpty());
  EXPECT_EQ(notices_removed(), 0);

  quit_dialogs.cancels = false;
  made.terminate();
  // A further request after an accepted quit returns at once, since terminate() remembers that it
  // has ended the application. Without that the termination and the quit call would run twice, and
  // two quits would be logged.
  made.terminate(false);
  EXPECT_THAT(windows.calls, ElementsAre("quit"));
  EXPECT_EQ(notices_removed(), 1);
  EXPECT_EQ(made.quitDecision().pendingQuitStops()->categoryIDs, std::set<std::string>{"mcpServer"});
}

// Removing a project keeps its chats without a project unless the user
// asked for its agent history to go too.
TEST_F(AppDelegateTest, TheProjectRemovalReachesTheAgentChats) {
  make();
  launch();
  AgentSessionStore& store = AgentSessionStore::shared();
  const UUID kept_project, deleted_project;
  AgentSession kept, deleted;
  kept.meta.projectId = kept_project;
  deleted.meta.projectId = deleted_project;
  store.saveSession(kept);
  store.saveSession(deleted);
  // The second argument says whether the agent history goes as well: false clears the chat's
  // project and keeps the chat, true deletes it.
  ProjectRemoval::shared().run(kept_project, false, [] {});
  ProjectRemoval::shared().run(deleted_project, true, [] {});
  EXPECT_TRUE(store.hasSession(kept.meta.id));
  EXPECT_EQ(store.sessionForID(kept.meta.id)->meta.projectId, std::nullopt);
  EXPECT_FALSE(store.hasSession(deleted.meta.id));
  EXPECT_TRUE(store.deletedIds.contains(deleted.meta.id));
  // The window this test's queue opened must not outlive it.
  store.flushPendingWrites();
  store.waitForPendingWrites();
}

TEST_F(AppDelegateTest, TheLaunchInstallsGitForWorkspacesAndTheDelegateTakesItBack) {
  testing::TemporaryFolder checkout;
  ProcessRunner::Spec init;
  init.launchPath = "/usr/bin/git";
  init.arguments = {"-C", checkout.path().string(), "init", "-q"};
  init.stdin = "";
  init.timeout = 10;
  ASSERT_EQ(ProcessRunner::run(init, ProcessRunner::OutputHandling::collect()).exitCode, 0);
  testing::writeFile(checkout.path() / "draft", "x");

  make();
  launch();
  EXPECT_EQ(WorktreeRunner::installed().validateBranchName("fix/login"), std::nullopt);
  EXPECT_EQ(WorktreeRunner::installed().validateBranchName("-x"), "Cannot start with '-' (git treats it as a flag)");
  EXPECT_EQ(WorkspaceRunner::shared().hasUncommittedChanges(checkout.path().string()), true);
  // After this the git runners are out again. Branch names are refused with a message, and the
  // question about changes gives no value rather than false, so a caller can tell not known from
  // none.
  delegate.reset();
  EXPECT_EQ(WorktreeRunner::installed().validateBranchName("fix/login"), "Branch names cannot be checked yet");
  EXPECT_EQ(WorkspaceRunner::shared().hasUncommittedChanges(checkout.path().string()), std::nullopt);
}

// A chat saved just before the quit, still inside its write window, is on
// disk as last saved when the termination ends.
TEST_F(AppDelegateTest, TheTerminationWritesThePendingChat) {
  AppDelegate& made = make();
  launch();
  AgentSessionStore& store = AgentSessionStore::shared();
  AgentSession chat;
  chat.meta.title = "pending at quit";
  store.saveSession(chat);
  // Same id, new title: the second save replaces the first while both still wait to be written, so
  // the file must hold only the last copy.
  chat.meta.title = "last copy";
  store.saveSession(chat);
  // Proves that the write is still waiting; had it gone out already, the test would say nothing
  // about the quit.
  ASSERT_TRUE(store.writeDebounceTask);
  const std::filesystem::path file = *store.sessionFileURL(chat.meta.id);
  made.terminate(false);
  EXPECT_THAT(store.pendingWrites, IsEmpty());
  const std::optional<std::string> written = testing::readFile(file);
  ASSERT_TRUE(written);
  EXPECT_EQ(sharedISO8601Decoder.decode<AgentSession>(*written)->meta.title, "last copy");
}

// The edit of the last moment is saved, and the MCP socket goes though the
// server was never exposed and no client came.
TEST_F(AppDelegateTest, TheTerminationSavesTheProjectsNowAndRemovesTheMCPSocket) {
  AppDelegate& made = make();
  launch();
  ASSERT_TRUE(bridge.isBound());
  ASSERT_TRUE(std::filesystem::exists(bridge.socketPath()));
  std::vector<TerminalProject> list = projects->projects.get();
  list.push_back({.id = UUID(), .name = "edited", .folderPath = "/p"});
  projects->setProjects(list);
  projects->setCurrentProjectId(list.back().id);
  const auto stored = [&] { return project_defaults.stringValue(ProjectStore::currentProjectIdKey); };
  // The edit is not stored yet at this point, so its presence afterwards is the work of the
  // termination.
  ASSERT_NE(stored(), list.back().id.string());
  made.terminate(false);
  EXPECT_EQ(stored(), list.back().id.string());
  EXPECT_FALSE(projects->savePending());
  EXPECT_FALSE(bridge.isBound());
  // Asks about the path itself without following links, so a link left behind with no target would
  // still count as present.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(bridge.socketPath())));
}

TEST_F(AppDelegateTest, TheEarlyLaunchInstallsTheStoreFailureReporter) {
  make();
  std::vector<std::string> log;
  {
    const testing::LogCapture capture;
    // Reported before a reporter is installed, so it goes nowhere; the log below holds just the
    // kanban line.
    reportStoreFailure("before", "write", AppError{"POSIX", 5, "I/O error", nullptr});
    delegate->applicationWillFinishLaunching();
    reportStoreFailure("kanban", "write", AppError{"POSIX", 5, "I/O error", nullptr});
    log = capture.lines();
  }
  // The reporter is shared by the process and is taken out before the check, so later tests start
  // without it.
  installStoreFailureReporter(nullptr);
  EXPECT_THAT(log, ElementsAre("error (StoreFailure): kanban write: POSIX error 5: I/O error"));
}

TEST_F(AppDelegateTest, TheEarlyLaunchHandsCoreFailureReportsToTheDiagnosticsLog) {
  testing::RecordedDiagnostics recorded;
  DiagnosticsLog::install(&recorded);
  make();
  CoreFailureReports::report(CoreFailureReports::Report{.area = "remote", .kind = "tunnel", .message = "before"});
  delegate->applicationWillFinishLaunching();
  CoreFailureReports::report(CoreFailureReports::Report{.area = "remote", .kind = "tunnel", .message = "after"});
  // Both are taken out before the ASSERT, which leaves the test on failure; the log would
  // otherwise keep the address of a local that is gone.
  CoreFailureReports::setHandler(nullptr);
  DiagnosticsLog::install(nullptr);
  ASSERT_EQ(recorded.entries.size(), 1U);
  EXPECT_EQ(recorded.entries[0].area, DiagnosticArea::remote);
  EXPECT_EQ(recorded.entries[0].message, "after");
}

TEST_F(AppDelegateTest, TheLaunchFollowsTheServiceDomainSetting) {
  defaults.set(std::string(VorlixServiceDomain::defaultsKey), "service.example");
  make();
  launch();
  EXPECT_EQ(VorlixServiceDomain::current(), "service.example");
  // Removed while the application runs: the domain follows the setting both ways and falls back to
  // the built-in one.
  defaults.remove(VorlixServiceDomain::defaultsKey);
  EXPECT_EQ(VorlixServiceDomain::current(), "vorlix.app");
  bridge.stop();
}

TEST_F(AppDelegateTest, ASignalQuitsWithoutAskingAndStopsTheDefaults) {
  AppDelegate& made = make();
  launch();
  windows.calls.clear();
  windows.shown = {{.window = 1, .visible = true}};
  bridge.state.set({.clientCount = 2});
  // The false says that nobody can answer, so the same kind of window and client that bring up a
  // dialog in the accepted quit ask nothing here. The MCP server is still stopped, as the default
  // choice.
  made.terminate(false);
  EXPECT_THAT(quit_dialogs.asked, IsEmpty());
  EXPECT_THAT(windows.calls, ElementsAre("quit"));
  EXPECT_EQ(made.quitDecision().pendingQuitStops()->categoryIDs, std::set<std::string>{"mcpServer"});
}

TEST_F(AppDelegateTest, TheLastWindowQuitsAsTheConfigurationSays) {
  // Asked once before the launch and once after it, so the setting has to hold in both stages.
  EXPECT_FALSE(make("quit-after-last-window-closed = false").applicationShouldTerminateAfterLastWindowClosed());
  launch();
  EXPECT_FALSE(delegate->applicationShouldTerminateAfterLastWindowClosed());
  TearDown();
  make("quit-after-last-window-closed = true");
  launch();
  EXPECT_TRUE(delegate->applicationShouldTerminateAfterLastWindowClosed());
}

}  // namespace
}  // namespace vorlix
