/*
 * Drives the window, tab and split handlers through dispatchAction and checks what they answer,
 * post, log and ask of a window. The fixture starts an app with one pane and puts a FakeWindow
 * behind it. A test sets up fakes, sends an action to the pane or the app, and reads the results
 * from the fakes, a NotificationRecorder, a LogCapture or the scripted alert. Work posted to the
 * main queue waits until the manual queue is run. A test has to call start() first, since both
 * send helpers use the app it makes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/FullscreenMode.h"
#include "base/testing/LogCapture.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/NotificationRecorder.h"
#include "base/testing/TemporaryFolder.h"
#include "bridge/ActionDispatch.h"
#include "bridge/ActionNames.h"
#include "bridge/BridgeTypes.h"
#include "bridge/SplitDirections.h"
#include "bridge/SurfaceConfiguration.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/WindowContext.h"
#include "bridge/testing/CoreForTests.h"
#include "bridge/testing/RecordedAppDelegate.h"
#include "platform/testing/ScriptedInteraction.h"

namespace vorlix {
namespace {

using testing::LogCapture;
using testing::ManualMainQueue;
using testing::NotificationRecorder;
using testing::RecordedAppDelegate;
using testing::ScriptedInteraction;
using testing::TemporaryFolder;

// The names the recorders are made with. A case can compare only posts under these, so a handler's
// new notification has to be added here before a case can expect it.
const std::vector<std::string_view> window_names{
    Notifications::newWindow,     Notifications::newTab,         Notifications::newSplit,
    Notifications::toggleFullscreen, Notifications::moveTab,      Notifications::gotoTab,
    Notifications::focusSplit,    Notifications::didResizeSplit, Notifications::didToggleSplitZoom,
};

// A terminal window's controller as the tests set it up; it records what
// it is asked to do.
class FakeWindow final : public WindowContext {
 public:
  bool commandPaletteIsShowing() const override { return false; }
  bool focusFollowsMouse() const override { return false; }
  std::size_t tabCount() const override { return tabs; }
  bool splitTreeIsSplit() const override { return split; }
  // Without a split no direction has a target; with one, each direction but the blocked one has.
  bool hasFocusTarget(SplitFocusDirection direction) const override { return split && direction != blocked; }
  // Keeps the title and counts the calls, so a refused title can be told from one that was passed
  // on.
  bool setTabTitleOverride(std::optional<std::string> title) const override {
    tabTitle = std::move(title);
    ++titleUpdates;
    return true;
  }
  bool promptTabTitle() const override {
    ++tabTitlePrompts;
    return true;
  }
  // Holds a value for this fake in either state, so a window with no floating state has to be
  // tested with another context.
  std::optional<bool> floating() const override { return floats; }
  void setFloating(bool on) const override { floats = on; }
  bool isVisible() const override { return visible; }
  bool isMiniaturised() const override { return miniaturised; }
  bool isSelectedInTabGroup() const override { return selected; }
  bool isKeyWindow() const override { return key; }
  bool isMainWindow() const override { return main; }
  void makeKeyAndOrderFront() const override { ++activations; }

  std::size_t tabs = 1;
  bool split = false;
  // The default that the case "goto split where no pane lies" relies on: it asks for previous and
  // must be refused.
  SplitFocusDirection blocked = SplitFocusDirection::previous;
  bool visible = true;
  bool miniaturised = false;
  bool selected = true;
  bool key = false;
  bool main = false;
  // Mutable, like the fields below, because the overrides that write them are const. It starts
  // with a text so that a removed title differs from an untouched one.
  mutable std::optional<std::string> tabTitle = "before";
  mutable int titleUpdates = 0;
  mutable int tabTitlePrompts = 0;
  mutable bool floats = false;
  mutable int activations = 0;
};

class ActionDispatchWindows : public ::testing::Test {
 protected:
  void SetUp() override { Interaction::install(interaction); }

  void TearDown() override {
    // The list may still point at windows that were local to the test body, so it is replaced
    // before anything else runs.
    WindowContext::installWindowsInOrder({});
    // The pane is let go before the queue is run, so posted changes that hold it weakly find it
    // gone and do nothing. Running the queue then clears what is left while the other members
    // still exist.
    pane.reset();
    queue.runUntilIdle();
  }

  // Returns void, as the ASSERT macros require. A failed one leaves start() but not the test that
  // called it.
  void start(std::string_view configuration = "") {
    app = testing::makeApp(folder, configuration);
    ASSERT_EQ(app->readiness.get(), App::Readiness::ready);
    SurfaceConfiguration surface;
    // A command that runs for long keeps the pane's child from exiting in the middle of a test.
    surface.command = "sleep 1000";
    pane = SurfaceViewModel::create(*app, surface);
    ASSERT_NE(pane->surface(), nullptr);
    // The pane gets the address of window, which is declared before pane and is therefore
    // destroyed after it.
    pane->windowContext = &window;
  }

  bool sendToPane(nimbrel_action_tag_e tag, const nimbrel_action_u& payload = {}) {
    return dispatchAction(app->app.get(), {NIMBREL_TARGET_SURFACE, pane->surface()}, {tag, payload});
  }

  bool sendToApp(nimbrel_action_tag_e tag, const nimbrel_action_u& payload = {}) {
    // Only the tag is set on a zeroed target, so no surface goes along with it.
    nimbrel_target_s target{};
    target.tag = NIMBREL_TARGET_APP;
    return dispatchAction(app->app.get(), target, {tag, payload});
  }

  void useWindows(std::vector<const WindowContext*> windows) {
    // The lambda copies the list of pointers but not the windows, which must live until the list
    // is replaced.
    WindowContext::installWindowsInOrder([windows] { return windows; });
  }

  // Declared first and so destroyed last, after the app and the pane.
  ManualMainQueue queue;
  TemporaryFolder folder;
  ScriptedInteraction interaction;
  FakeWindow window;
  std::shared_ptr<App> app;
  std::shared_ptr<SurfaceViewModel> pane;
};

// One row of the table test: a window to set up, an action to send, and the answer, posted names
// and log lines to expect. A null function skips its step. Since logged defaults to empty, a row
// that doesn't mention it still demands that nothing is logged.
struct WindowCase {
  std::string_view what;
  void (*setUp)(FakeWindow&);
  nimbrel_action_tag_e tag;
  void (*payload)(nimbrel_action_u&);
  bool answer;
  std::vector<std::string> posted;
  std::vector<std::string> logged = {};
  void (*userInfo)(const UserInfo&) = nullptr;
  void (*after)(const FakeWindow&) = nullptr;
};

// Any count above one would do, as moveTab and gotoTab refuse at one or fewer.
void withTabs(FakeWindow& window) { window.tabs = 3; }
void withSplit(FakeWindow& window) { window.split = true; }

TEST_F(ActionDispatchWindows, ThePanesWindowAnswersAndTheControllersAreTold) {
  start();
  // Several actions have both a refused row, with nothing posted, and an accepted one. Split
  // directions 6 and 4 have no counterpart in the bridge, and the byte 0xff never occurs in UTF-8,
  // so those rows reach the refusals for unknown values and unreadable text. An unknown fullscreen
  // mode differs: it is answered true and leaves a log line.
  const std::vector<WindowCase> cases{
      {"move tab without tabs", nullptr, NIMBREL_ACTION_MOVE_TAB, [](nimbrel_action_u& u) { u.move_tab = {1}; }, false,
       {}},
      {"move tab among three", withTabs, NIMBREL_ACTION_MOVE_TAB, [](nimbrel_action_u& u) { u.move_tab = {-2}; }, true,
       {"com.tobrennik.nimbrel.moveTab"}, {},
       [](const UserInfo& info) {
         // The key is spelt out instead of taken from the constant, so a change to the constant's
         // text fails here.
         EXPECT_EQ(info.get<Action::MoveTab>("com.tobrennik.nimbrel.moveTab"), Action::MoveTab{-2});
       }},
      {"goto tab without tabs", nullptr, NIMBREL_ACTION_GOTO_TAB, nullptr, false, {}},
      {"goto the last tab", withTabs, NIMBREL_ACTION_GOTO_TAB,
       [](nimbrel_action_u& u) { u.goto_tab = NIMBREL_GOTO_TAB_LAST; }, true, {"com.tobrennik.nimbrel.gotoTab"}, {},
       [](const UserInfo& info) { EXPECT_EQ(info.get<std::int32_t>(Notifications::gotoTab), -3); }},
      {"goto split with one pane", nullptr, NIMBREL_ACTION_GOTO_SPLIT,
       [](nimbrel_action_u& u) { u.goto_split = NIMBREL_GOTO_SPLIT_NEXT; }, false, {}},
      {"goto split where no pane lies", withSplit, NIMBREL_ACTION_GOTO_SPLIT,
       [](nimbrel_action_u& u) { u.goto_split = NIMBREL_GOTO_SPLIT_PREVIOUS; }, false, {}},
      {"goto split direction 6", withSplit, NIMBREL_ACTION_GOTO_SPLIT, [](nimbrel_action_u& u) { u.goto_split = 6; },
       false, {}},
      {"goto split left", withSplit, NIMBREL_ACTION_GOTO_SPLIT,
       [](nimbrel_action_u& u) { u.goto_split = NIMBREL_GOTO_SPLIT_LEFT; }, true,
       {"com.tobrennik.nimbrel.focusSplit"}, {},
       [](const UserInfo& info) {
         // By now the core's number has become the bridge's own enum, unlike the direction of a
         // new split.
         EXPECT_EQ(info.get<SplitFocusDirection>(Notifications::focusSplit), SplitFocusDirection::left);
       }},
      {"toggle split zoom with one pane", nullptr, NIMBREL_ACTION_TOGGLE_SPLIT_ZOOM, nullptr, false, {}},
      {"toggle split zoom", withSplit, NIMBREL_ACTION_TOGGLE_SPLIT_ZOOM, nullptr, true,
       {"com.tobrennik.nimbrel.didToggleSplitZoom"}},
      {"resize split with one pane", nullptr, NIMBREL_ACTION_RESIZE_SPLIT,
       [](nimbrel_action_u& u) { u.resize_split = {10, NIMBREL_RESIZE_SPLIT_UP}; }, false, {}},
      {"resize split direction 4", withSplit, NIMBREL_ACTION_RESIZE_SPLIT,
       [](nimbrel_action_u& u) { u.resize_split = {10, 4}; }, false, {}},
      {"resize split left", withSplit, NIMBREL_ACTION_RESIZE_SPLIT,
       [](nimbrel_action_u& u) { u.resize_split = {65535, NIMBREL_RESIZE_SPLIT_LEFT}; }, true,
       {"com.tobrennik.nimbrel.didResizeSplit"}, {},
       [](const UserInfo& info) {
         EXPECT_EQ(info.get<SplitResizeDirection>("com.tobrennik.nimbrel.didResizeSplit.direction"),
                   SplitResizeDirection::left);
         // 65535 is the largest 16-bit amount; reading it back as unsigned shows that it was
         // neither cut down nor turned negative.
         EXPECT_EQ(info.get<std::uint16_t>("com.tobrennik.nimbrel.didResizeSplit.amount"), 65535);
       }},
      {"fullscreen 4", nullptr, NIMBREL_ACTION_TOGGLE_FULLSCREEN, [](nimbrel_action_u& u) { u.toggle_fullscreen = 4; },
       true, {}, {"error (nimbrel): unknown fullscreen mode raw=4"}},
      {"fullscreen -1", nullptr, NIMBREL_ACTION_TOGGLE_FULLSCREEN,
       [](nimbrel_action_u& u) { u.toggle_fullscreen = -1; }, true, {},
       {"error (nimbrel): unknown fullscreen mode raw=4294967295"}},
      {"fullscreen with the menu visible", nullptr, NIMBREL_ACTION_TOGGLE_FULLSCREEN,
       [](nimbrel_action_u& u) { u.toggle_fullscreen = NIMBREL_FULLSCREEN_NON_NATIVE_VISIBLE_MENU; }, true,
       {"com.tobrennik.nimbrel.toggleFullscreen"}, {},
       [](const UserInfo& info) {
         EXPECT_EQ(info.get<FullscreenMode>(Notifications::toggleFullscreen), FullscreenMode::nonNativeVisibleMenu);
       }},
      {"new split down", nullptr, NIMBREL_ACTION_NEW_SPLIT, [](nimbrel_action_u& u) { u.new_split = NIMBREL_SPLIT_DOWN; },
       true, {"com.tobrennik.nimbrel.newSplit"}, {},
       [](const UserInfo& info) {
         // Still the core's own number, as newSplit passes it on untranslated.
         EXPECT_EQ(info.get<std::int32_t>("direction"), NIMBREL_SPLIT_DOWN);
         EXPECT_TRUE(info.get<SurfaceConfiguration>("com.tobrennik.nimbrel.newSurfaceConfig").has_value());
       }},
      {"new window", nullptr, NIMBREL_ACTION_NEW_WINDOW, nullptr, true, {"com.tobrennik.nimbrel.newWindow"}, {},
       [](const UserInfo& info) { EXPECT_TRUE(info.get<SurfaceConfiguration>(UserInfoKeys::newSurfaceConfig)); }},
      {"new tab", nullptr, NIMBREL_ACTION_NEW_TAB, nullptr, true, {"com.tobrennik.nimbrel.newTab"}, {},
       [](const UserInfo& info) { EXPECT_TRUE(info.get<SurfaceConfiguration>(UserInfoKeys::newSurfaceConfig)); }},
      {"an empty tab title", nullptr, NIMBREL_ACTION_SET_TAB_TITLE,
       [](nimbrel_action_u& u) { u.set_tab_title = {""}; }, true, {}, {}, nullptr,
       [](const FakeWindow& w) {
         // None, not an empty string, since setTabTitle turns an empty title into a removed
         // override.
         EXPECT_EQ(w.tabTitle, std::nullopt);
         EXPECT_EQ(w.titleUpdates, 1);
       }},
      {"a tab title", nullptr, NIMBREL_ACTION_SET_TAB_TITLE, [](nimbrel_action_u& u) { u.set_tab_title = {"logs"}; },
       true, {}, {}, nullptr, [](const FakeWindow& w) { EXPECT_EQ(w.tabTitle, "logs"); }},
      {"a tab title that is not text", nullptr, NIMBREL_ACTION_SET_TAB_TITLE,
       [](nimbrel_action_u& u) { u.set_tab_title = {"\xff"}; }, false, {}, {}, nullptr,
       [](const FakeWindow& w) { EXPECT_EQ(w.titleUpdates, 0); }},
      {"the tab title prompt", nullptr, NIMBREL_ACTION_PROMPT_TITLE,
       [](nimbrel_action_u& u) { u.prompt_title = NIMBREL_PROMPT_TITLE_TAB; }, true, {}, {}, nullptr,
       [](const FakeWindow& w) { EXPECT_EQ(w.tabTitlePrompts, 1); }},
  };
  for (const WindowCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Assigned in place, so the pane's windowContext still points at it while its fields and
    // counters start afresh.
    window = FakeWindow{};
    if (c.setUp != nullptr) c.setUp(window);
    nimbrel_action_u payload{};
    if (c.payload != nullptr) c.payload(payload);
    // Recorder and log are made anew for each case and before the action is sent, so an earlier
    // case can't add to them.
    NotificationRecorder recorder(window_names);
    LogCapture log;
    EXPECT_EQ(sendToPane(c.tag, payload), c.answer);
    EXPECT_EQ(recorder.names(), c.posted);
    // A request sent to a pane must name that pane as the sender, for new windows and tabs too.
    for (const auto& posted : recorder.posted()) EXPECT_EQ(posted.sender, pane.get());
    // The EXPECT_EQ on the names doesn't stop the case, so the size is tested again before the
    // first post is read.
    if (c.userInfo != nullptr && recorder.posted().size() == 1) c.userInfo(recorder.posted()[0].userInfo);
    std::vector<std::string> lines;
    // Comparing whole formatted lines makes the level and category count as well as the message.
    for (const auto& entry : log.entries()) lines.push_back(formatLogLine(entry.level, entry.category, entry.message));
    EXPECT_EQ(lines, c.logged);
    if (c.after != nullptr) c.after(window);
  }
}

TEST_F(ActionDispatchWindows, AWindowWithoutAControllerAnswersFalseToTheTabTitleAndIsNotFloated) {
  start();
  // This context has no window controller behind it: it refuses the title and has no floating
  // state.
  pane->windowContext = &WindowContext::standIn();
  RecordedAppDelegate delegate;
  nimbrel_action_u payload{};
  payload.set_tab_title = {"logs"};
  EXPECT_FALSE(sendToPane(NIMBREL_ACTION_SET_TAB_TITLE, payload));
  // The payload is a union, so this takes the place of the title set above.
  payload.float_window = NIMBREL_FLOAT_WINDOW_TOGGLE;
  EXPECT_TRUE(sendToPane(NIMBREL_ACTION_FLOAT_WINDOW, payload));
  // The float request is answered true, but the handler returns before it gets to the menu item.
  EXPECT_TRUE(delegate.calls.empty());
}

TEST_F(ActionDispatchWindows, FloatingFollowsItsModeAndTheMenuItemFollowsTheWindow) {
  start();
  RecordedAppDelegate delegate;
  struct Step {
    std::int32_t mode;
    bool floats;
  };
  // Each step starts from the state the last one left. From the fake's initial false, toggle gives
  // true, on keeps it, toggle gives false and off keeps that.
  for (const Step step : {Step{NIMBREL_FLOAT_WINDOW_TOGGLE, true}, Step{NIMBREL_FLOAT_WINDOW_ON, true},
                          Step{NIMBREL_FLOAT_WINDOW_TOGGLE, false}, Step{NIMBREL_FLOAT_WINDOW_OFF, false}}) {
    nimbrel_action_u payload{};
    payload.float_window = step.mode;
    EXPECT_TRUE(sendToPane(NIMBREL_ACTION_FLOAT_WINDOW, payload));
    EXPECT_EQ(window.floats, step.floats);
  }
  // Four requests make four calls, though two of them change nothing: the menu item is told the
  // state each time.
  EXPECT_EQ(delegate.calls, (std::vector<std::string>{"syncFloatOnTopMenu 1", "syncFloatOnTopMenu 1",
                                                      "syncFloatOnTopMenu 0", "syncFloatOnTopMenu 0"}));
}

TEST_F(ActionDispatchWindows, NewTabsWithoutWindowDecorationsAreRefusedByAnAlertOnTheNextTurn) {
  // With this setting newTabFromPane takes its alert branch.
  start("window-decoration = none\n");
  NotificationRecorder recorder(window_names);
  EXPECT_TRUE(sendToPane(NIMBREL_ACTION_NEW_TAB));
  // The action has been answered by now, but the alert is still waiting in the queue.
  EXPECT_TRUE(interaction.asked().empty());
  queue.runUntilIdle();
  // An ASSERT, because the lines below read the first entry and need it to exist.
  ASSERT_EQ(interaction.asked().size(), 1u);
  EXPECT_EQ(interaction.asked()[0].kind, ScriptedInteraction::Kind::alert);
  EXPECT_EQ(interaction.asked()[0].message, "Tabs are disabled");
  EXPECT_EQ(interaction.asked()[0].informative, "Enable window decorations to use tabs");
  EXPECT_TRUE(recorder.posted().empty());
}

TEST_F(ActionDispatchWindows, GotoWindowWalksTheVisibleSelectedWindowsCyclically) {
  start();
  struct GotoCase {
    std::string_view what;
    std::int32_t direction;
    // Per window: visible, selected in its tab group, key.
    std::vector<std::array<bool, 3>> windows;
    bool answer;
    std::vector<int> activations;
  };
  // With no key or main window the walk starts at 0, so among two windows next and previous both
  // reach window 1. From the key window at index 2 of three, next is (2 + 3 + 1) % 3 = 0. With the
  // unselected tab left out, the candidates are windows 0 and 2, so next from 0 reaches 2.
  // Direction 2 is neither next nor previous and is refused.
  const std::vector<GotoCase> cases{
      {"next from no key window", NIMBREL_GOTO_WINDOW_NEXT, {{true, true, false}, {true, true, false}}, true, {0, 1}},
      {"previous from no key window", NIMBREL_GOTO_WINDOW_PREVIOUS, {{true, true, false}, {true, true, false}}, true,
       {0, 1}},
      {"next from the key window", NIMBREL_GOTO_WINDOW_NEXT,
       {{true, true, false}, {true, true, false}, {true, true, true}}, true, {1, 0, 0}},
      {"a tab that is not selected", NIMBREL_GOTO_WINDOW_NEXT,
       {{true, true, true}, {true, false, false}, {true, true, false}}, true, {0, 0, 1}},
      {"one candidate left by a hidden one", NIMBREL_GOTO_WINDOW_NEXT, {{true, true, false}, {false, true, false}},
       false, {0, 0}},
      {"one candidate left by a tab not selected", NIMBREL_GOTO_WINDOW_NEXT,
       {{true, true, false}, {true, false, false}}, false, {0, 0}},
      {"direction 2", 2, {{true, true, false}, {true, true, false}}, false, {0, 0}},
  };
  for (const GotoCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Sized once and not grown later, so the addresses stored in the order list stay valid.
    std::vector<FakeWindow> windows(c.windows.size());
    std::vector<const WindowContext*> order;
    for (std::size_t index = 0; index < windows.size(); ++index) {
      windows[index].visible = c.windows[index][0];
      windows[index].selected = c.windows[index][1];
      windows[index].key = c.windows[index][2];
      order.push_back(&windows[index]);
    }
    useWindows(order);
    nimbrel_action_u payload{};
    payload.goto_window = c.direction;
    EXPECT_EQ(sendToApp(NIMBREL_ACTION_GOTO_WINDOW, payload), c.answer);
    std::vector<int> activations;
    for (const FakeWindow& fake : windows) activations.push_back(fake.activations);
    // Counting per window shows that the expected one was brought forward, once, and no other.
    EXPECT_EQ(activations, c.activations);
    // These windows are destroyed at the end of the round, so the list must stop pointing at them
    // first.
    WindowContext::installWindowsInOrder({});
  }
}

TEST_F(ActionDispatchWindows, TheTabTitlePromptForTheAppGoesToTheMainWindowElseTheKeyOne) {
  start();
  // This test has installed no windows yet, so there is none to prompt and the answer is false.
  EXPECT_FALSE(sendToApp(NIMBREL_ACTION_PROMPT_TITLE, nimbrel_action_u{.prompt_title = NIMBREL_PROMPT_TITLE_TAB}));
  FakeWindow first;
  FakeWindow keyWindow;
  keyWindow.key = true;
  // Neither window is main, so the search falls through to its second pass and finds the key
  // window, though it is last in the list.
  useWindows({&first, &keyWindow});
  EXPECT_TRUE(sendToApp(NIMBREL_ACTION_PROMPT_TITLE, nimbrel_action_u{.prompt_title = NIMBREL_PROMPT_TITLE_TAB}));
  EXPECT_EQ(keyWindow.tabTitlePrompts, 1);
  // The other window stays key, so this shows that main wins when there is one of each.
  first.main = true;
  EXPECT_TRUE(sendToApp(NIMBREL_ACTION_PROMPT_TITLE, nimbrel_action_u{.prompt_title = NIMBREL_PROMPT_TITLE_TAB}));
  EXPECT_EQ(first.tabTitlePrompts, 1);
}

}  // namespace
}  // namespace vorlix
