/*
 * Drives dispatchAction(), the callback through which the core reports its runtime actions, with
 * hand-built targets and payloads, and checks the answer, the notifications posted, the lines
 * logged and the state left on the pane, the app or the delegate. The fixture makes an app and its
 * surfaces on a manual main queue, so a change that is put off shows only once the test runs that
 * queue. One table covers the actions that a single send can judge; the tests after it take those
 * that need a configuration, a window, a delegate or several turns. Each test has to call start()
 * before it sends, because send() reads the app, the pane and the kept surface made there.
 */
#include "bridge/ActionDispatch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/testing/LogCapture.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/NotificationRecorder.h"
#include "base/testing/TemporaryFolder.h"
#include "bridge/ActionNames.h"
#include "bridge/AppCallbacks.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/TriggerShortcut.h"
#include "bridge/testing/CoreForTests.h"
#include "bridge/testing/RecordedAppDelegate.h"
#include "platform/testing/FakePasteboards.h"

namespace vorlix {
namespace {

using testing::LogCapture;
using testing::ManualMainQueue;
using testing::NotificationRecorder;
using testing::PostedNotification;
using testing::RecordedAppDelegate;
using testing::TemporaryFolder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace std::chrono_literals;

// Every name a runtime action may post.
const std::vector<std::string_view> all_names{
    Notifications::newWindow,          Notifications::newTab,
    Notifications::newSplit,           Notifications::closeTab,
    Notifications::closeOtherTabs,     Notifications::closeTabsOnTheRight,
    Notifications::closeWindow,        Notifications::maximizeDidToggle,
    Notifications::toggleFullscreen,   Notifications::commandPaletteDidToggle,
    Notifications::moveTab,            Notifications::gotoTab,
    Notifications::focusSplit,         Notifications::didResizeSplit,
    Notifications::didEqualizeSplits,  Notifications::didToggleSplitZoom,
    Notifications::presentTerminal,    Notifications::resetWindowSize,
    Notifications::didUpdateScrollbar, Notifications::didControlInspector,
    Notifications::inspectorNeedsDisplay, Notifications::didUpdateRendererHealth,
    Notifications::didContinueKeySequence, Notifications::didEndKeySequence,
    Notifications::didChangeKeyTable,  Notifications::colorDidChange,
    Notifications::configDidChange,    Notifications::bellDidRing,
    Notifications::searchFocus,        Notifications::didChangeReadonly,
    Notifications::confirmClipboard,   Notifications::closeSurface,
    Notifications::commandFinished,
};

// Whom an action is sent to: the app, the live pane, a surface whose pane
// went (the surface kept by another holder), or a kind the core has none of.
enum class To : std::uint8_t { app, pane, gonePane, badKind };

// A pane whose window is there or not.
class WindowPort final : public FocusPort {
 public:
  // The answer is fixed for the life of the port, so a test that moves its pane into a window
  // replaces the whole port.
  explicit WindowPort(bool inWindow) : in_window_(inWindow) {}
  bool hasWindow() const override { return in_window_; }
  void makeFirstResponder() override {}
  void resignFirstResponder() override {}

 private:
  bool in_window_;
};

// Counts the opacity toggles that arrive and answers no to the other questions, so the count is
// all it brings into a test.
class CountedOpacity final : public WindowContext {
 public:
  bool commandPaletteIsShowing() const override { return false; }
  bool focusFollowsMouse() const override { return false; }
  void toggleBackgroundOpacity() const override { ++toggles; }

  // Mutable because toggleBackgroundOpacity() is const in the interface and still has to count.
  mutable int toggles = 0;
};

class ActionDispatch : public ::testing::Test {
 protected:
  // A focus hand-over still trying holds its pane, and the surfaces are
  // freed on a later turn: both are done within a second.
  void TearDown() override {
    // Both owners let go before the clock moves; advancing first would spend the second while the
    // surfaces are still held, and their release would stay in the queue. Resetting an empty
    // pointer does nothing, so this may also be called in the middle of a test, as the secure
    // input test does before each start().
    pane.reset();
    kept.reset();
    queue.advance(1s);
  }

  // Makes the app from the configuration text, then two surfaces: the live pane, which runs the
  // command, and one whose pane is let go at the end of this function while its Surface stays in
  // kept. The default command sleeps for 1000 seconds, so no child prints or exits by itself while
  // a test counts posts and lines. A fatal assertion in here ends start(), not the test that
  // called it.
  void start(std::string_view configuration = "", std::string command = "sleep 1000") {
    app = testing::makeApp(folder, configuration);
    ASSERT_EQ(app->readiness.get(), App::Readiness::ready);
    SurfaceConfiguration surface;
    surface.command = std::move(command);
    pane = SurfaceViewModel::create(*app, surface);
    ASSERT_NE(pane->surface(), nullptr);
    // Another holder keeps this one's surface after its pane went.
    surface.command = "sleep 1000";
    // This one sleeps whatever command the test chose for the first pane, so a program under test
    // speaks from one pane only.
    std::shared_ptr<SurfaceViewModel> gone = SurfaceViewModel::create(*app, surface);
    kept = gone->surfaceModel;
    ASSERT_NE(kept, nullptr);
  }

  // Calls the dispatch directly and in the same turn. Tag and payload pass through unchanged, so
  // numbers outside the core's list can be sent too. Rows that give no payload count on the empty
  // union reading as zero, as "readonly off" and "a key sequence ended" do.
  bool send(To to, std::int32_t tag, const nimbrel_action_u& payload = {}) {
    nimbrel_target_s target{};
    switch (to) {
      case To::app:
        target.tag = NIMBREL_TARGET_APP;
        break;
      case To::pane:
        target = {NIMBREL_TARGET_SURFACE, pane->surface()};
        break;
      case To::gonePane:
        target = {NIMBREL_TARGET_SURFACE, kept->surface()};
        break;
      case To::badKind:
        // The surface is the live one, so the kind alone can be the reason for a refusal; the
        // table expects this 2 back in the logged line.
        target = {2, pane->surface()};
        break;
    }
    return dispatchAction(app->app.get(), target, {tag, payload});
  }

  // A post for the app, for a gone pane or for an unknown kind must have no sender, so one that
  // carries a stray pane fails its row. Only the address is compared.
  const void* senderFor(To to) const { return to == To::pane ? pane.get() : nullptr; }

  // Declared first so that it is destroyed last: members go in reverse order, the kept surface and
  // the pane before the app, then the folder, and the queue outlives them all.
  ManualMainQueue queue;
  // makeApp() is given this folder, and the reload test writes the file named config in it that a
  // full reload is to pick up.
  TemporaryFolder folder;
  std::shared_ptr<App> app;
  std::shared_ptr<SurfaceViewModel> pane;
  // What To::gonePane aims at. It shares ownership of the surface, so the handle put into the
  // target stays valid until TearDown() drops it.
  std::shared_ptr<Surface> kept;
};

// The lines logged under the bridge's category.
std::vector<std::string> bridgeLines(const LogCapture& log) {
  std::vector<std::string> lines;
  for (const testing::LogEntry& entry : log.entries()) {
    // Other categories are left out so that logging elsewhere in the program cannot upset an exact
    // comparison. The order is kept, and an entry becomes text such as "error (nimbrel): unknown
    // action action=57".
    if (entry.category == "nimbrel") lines.push_back(formatLogLine(entry.level, entry.category, entry.message));
  }
  return lines;
}

// Begins with an empty union on each call, so no row sees the bytes of an earlier one, and a null
// fill leaves it empty. The fills are lambdas without captures, which convert to plain function
// pointers.
nimbrel_action_u payloadOf(void (*fill)(nimbrel_action_u&)) {
  nimbrel_action_u payload{};
  if (fill != nullptr) fill(payload);
  return payload;
}

// One action, sent once, with what it may cause. The lists are compared whole, in order and
// number, so an empty one states that nothing in all_names is posted, or nothing logged under the
// bridge's category.
struct DispatchCase {
  std::string_view what;
  To to;
  // Raw: the core's tags, and numbers that are none of them.
  std::int32_t tag;
  void (*payload)(nimbrel_action_u&);
  // The return value of dispatchAction(). True does not mean that something happened: "new split
  // for the app" logs that it does nothing and still answers true.
  bool answer;
  // Posted synchronously, each with the pane as sender for the pane and
  // none otherwise.
  std::vector<std::string> posted;
  // Whole lines with level and category, so a change of level fails the row as well.
  std::vector<std::string> logged;
  // Checks the user info of the one post.
  void (*userInfo)(const UserInfo&) = nullptr;
};

// Builds, for example, "error (nimbrel): move tab does nothing with an app target". The wording is
// passed in because it does not follow from the tag: "end_search" has an underscore where "move
// tab" has a space. The mouse shape's line is worded differently and is spelled out in its row.
std::string appTargetLine(std::string_view what) {
  return "error (nimbrel): " + std::string(what) + " does nothing with an app target";
}

// Sends the rows in order to one app and its panes, so what a row leaves on the pane is there for
// the next. "Copy title of an untitled pane" therefore needs that no row before it sets a title.
TEST_F(ActionDispatch, AnswersPostsAndLogsAsEachTagsRowSays) {
  start();
  // Makes a raw tag from a number that has no constant. The log shows a tag as an unsigned 32-bit
  // number, so -1 is expected as 2^32 - 1 = 4294967295.
  const auto tag = [](int value) { return std::int32_t(value); };
  // Refusals come in several forms. An unknown tag answers false and logs an error, while tags 8,
  // 9, 22 and 41 answer false in silence. A payload value out of range, such as close tab mode 3,
  // colour kind 256 or key table kind 3, answers true and posts nothing. A gone pane brings
  // neither post nor line, but its answer depends on the action: true for the bell, false for
  // present terminal.
  const std::vector<DispatchCase> cases{
      {"a target kind the core has none of", To::badKind, NIMBREL_ACTION_RING_BELL, nullptr, false, {},
       {"error (nimbrel): unknown action target=2"}},
      {"tag 57", To::pane, NIMBREL_ACTION_SHOW_ON_SCREEN_KEYBOARD, nullptr, false, {},
       {"error (nimbrel): unknown action action=57"}},
      {"tag 65", To::app, tag(65), nullptr, false, {}, {"error (nimbrel): unknown action action=65"}},
      {"tag 27", To::pane, NIMBREL_ACTION_REDRAW_SURFACE, nullptr, false, {},
       {"error (nimbrel): unknown action action=27"}},
      {"a negative tag", To::app, tag(-1), nullptr, false, {}, {"error (nimbrel): unknown action action=4294967295"}},
      {"tag 8 for the pane", To::pane, NIMBREL_ACTION_TOGGLE_TAB_OVERVIEW, nullptr, false, {}, {}},
      {"tag 9 for the app", To::app, NIMBREL_ACTION_TOGGLE_WINDOW_DECORATIONS, nullptr, false, {}, {}},
      {"tag 22 for the pane", To::pane, NIMBREL_ACTION_RESERVED_22, nullptr, false, {}, {}},
      {"tag 41 for the app", To::app, NIMBREL_ACTION_QUIT_TIMER, nullptr, false, {}, {}},
      {"new window for the app", To::app, NIMBREL_ACTION_NEW_WINDOW, nullptr, true, {"com.tobrennik.nimbrel.newWindow"},
       {},
       [](const UserInfo& info) { EXPECT_FALSE(info.contains(UserInfoKeys::newSurfaceConfig)); }},
      {"new tab for the app", To::app, NIMBREL_ACTION_NEW_TAB, nullptr, true, {"com.tobrennik.nimbrel.newTab"}, {}},
      {"new split for the app", To::app, NIMBREL_ACTION_NEW_SPLIT, nullptr, true, {}, {appTargetLine("new split")}},
      {"present terminal for the app", To::app, NIMBREL_ACTION_PRESENT_TERMINAL, nullptr, false, {}, {}},
      {"present terminal for the pane", To::pane, NIMBREL_ACTION_PRESENT_TERMINAL, nullptr, true,
       {"com.tobrennik.nimbrel.presentTerminal"}, {}},
      {"float window mode 3 for the app", To::app, NIMBREL_ACTION_FLOAT_WINDOW,
       [](nimbrel_action_u& u) { u.float_window = 3; }, true, {}, {}},
      {"float window mode 3 for the pane", To::pane, NIMBREL_ACTION_FLOAT_WINDOW,
       [](nimbrel_action_u& u) { u.float_window = 3; }, true, {}, {}},
      {"float window mode 2 for the app", To::app, NIMBREL_ACTION_FLOAT_WINDOW,
       [](nimbrel_action_u& u) { u.float_window = 2; }, true, {}, {appTargetLine("toggle float window")}},
      {"readonly on", To::pane, NIMBREL_ACTION_READONLY, [](nimbrel_action_u& u) { u.readonly = 1; }, true,
       {"com.tobrennik.nimbrel.didChangeReadonly"}, {},
       [](const UserInfo& info) {
         // The literal pins the spelling of the key, and the check after it makes sure that the
         // short form is not there. The next row reads the value through the constant instead.
         EXPECT_EQ(info.get<bool>("com.tobrennik.nimbrel.didChangeReadonly.readonly"), true);
         EXPECT_FALSE(info.contains("readonly"));
       }},
      {"readonly off", To::pane, NIMBREL_ACTION_READONLY, nullptr, true, {"com.tobrennik.nimbrel.didChangeReadonly"}, {},
       [](const UserInfo& info) { EXPECT_EQ(info.get<bool>(UserInfoKeys::readonly), false); }},
      {"the bell", To::pane, NIMBREL_ACTION_RING_BELL, nullptr, true, {"com.tobrennik.nimbrel.nimbrelBellDidRing"}, {}},
      {"the bell for the app", To::app, NIMBREL_ACTION_RING_BELL, nullptr, true, {}, {appTargetLine("ring bell")}},
      {"a cursor colour", To::pane, NIMBREL_ACTION_COLOR_CHANGE,
       [](nimbrel_action_u& u) { u.color_change = {NIMBREL_COLOR_KIND_CURSOR, 255, 0, 0}; }, true,
       {"com.tobrennik.nimbrel.nimbrelColorDidChange"}, {},
       [](const UserInfo& info) {
         // Stored under the notification's own name. The bytes become fractions of 255, so 255, 0,
         // 0 gives 1, 0, 0; the payload has no alpha, and the colour comes out opaque.
         const auto change = info.get<Action::ColorChange>("com.tobrennik.nimbrel.nimbrelColorDidChange");
         ASSERT_TRUE(change.has_value());
         EXPECT_EQ(change->kind.tag, Action::ColorChange::Kind::Tag::cursor);
         EXPECT_EQ(change->color, (Rgba{1, 0, 0, 1}));
       }},
      {"palette entry 17", To::pane, NIMBREL_ACTION_COLOR_CHANGE,
       [](nimbrel_action_u& u) { u.color_change = {17, 0, 51, 255}; }, true, {std::string(Notifications::colorDidChange)},
       {},
       [](const UserInfo& info) {
         // Kind 17 is taken as a palette index and travels beside the tag. The bytes 0, 51, 255
         // become 0, 51 / 255 = 0.2 and 1. The row below sends kind 256, which posts nothing.
         EXPECT_EQ(info.get<Action::ColorChange>(Notifications::colorDidChange),
                   (Action::ColorChange{{Action::ColorChange::Kind::Tag::palette, 17}, Rgba{0, 0.2, 1, 1}}));
       }},
      {"a colour kind the core has none of", To::pane, NIMBREL_ACTION_COLOR_CHANGE,
       [](nimbrel_action_u& u) { u.color_change = {256, 1, 2, 3}; }, true, {}, {}},
      {"the colour for the app", To::app, NIMBREL_ACTION_COLOR_CHANGE, nullptr, true, {}, {appTargetLine("color change")}},
      {"copy title of an untitled pane", To::pane, NIMBREL_ACTION_COPY_TITLE_TO_CLIPBOARD, nullptr, false, {}, {}},
      {"copy title for the app", To::app, NIMBREL_ACTION_COPY_TITLE_TO_CLIPBOARD, nullptr, false, {}, {}},
      {"move tab for the app", To::app, NIMBREL_ACTION_MOVE_TAB, nullptr, false, {}, {appTargetLine("move tab")}},
      {"goto split for a pane outside a controller's window", To::pane, NIMBREL_ACTION_GOTO_SPLIT, nullptr, false, {},
       {}},
      {"goto window without terminal windows", To::app, NIMBREL_ACTION_GOTO_WINDOW, nullptr, false, {}, {}},
      {"open config", To::app, NIMBREL_ACTION_OPEN_CONFIG, nullptr, true, {}, {}},
      {"toggle maximize for the app", To::app, NIMBREL_ACTION_TOGGLE_MAXIMIZE, nullptr, true, {},
       {appTargetLine("toggle maximize")}},
      {"toggle maximize", To::pane, NIMBREL_ACTION_TOGGLE_MAXIMIZE, nullptr, true,
       {"com.tobrennik.nimbrel.maximizeDidToggle"}, {}},
      {"close other tabs", To::pane, NIMBREL_ACTION_CLOSE_TAB, [](nimbrel_action_u& u) { u.close_tab = 1; }, true,
       {"com.tobrennik.nimbrel.closeOtherTabs"}, {}},
      {"close tabs on the right", To::pane, NIMBREL_ACTION_CLOSE_TAB, [](nimbrel_action_u& u) { u.close_tab = 2; },
       true, {"com.tobrennik.nimbrel.closeTabsOnTheRight"}, {}},
      {"close tab mode 3", To::pane, NIMBREL_ACTION_CLOSE_TAB, [](nimbrel_action_u& u) { u.close_tab = 3; }, true, {},
       {}},
      {"close tabs for the app", To::app, NIMBREL_ACTION_CLOSE_TAB, nullptr, true, {}, {appTargetLine("close tabs")}},
      {"hide the inspector", To::pane, NIMBREL_ACTION_INSPECTOR,
       [](nimbrel_action_u& u) { u.inspector = NIMBREL_INSPECTOR_HIDE; }, true,
       {"com.tobrennik.nimbrel.didControlInspector"}, {},
       [](const UserInfo& info) { EXPECT_EQ(info.get<std::int32_t>("mode"), 2); }},
      {"an unhealthy renderer", To::pane, NIMBREL_ACTION_RENDERER_HEALTH,
       [](nimbrel_action_u& u) { u.renderer_health = NIMBREL_RENDERER_UNHEALTHY; }, true,
       {"com.tobrennik.nimbrel.didUpdateRendererHealth"}, {},
       [](const UserInfo& info) { EXPECT_EQ(info.get<std::int32_t>("health"), 1); }},
      {"the scrollbar", To::pane, NIMBREL_ACTION_SCROLLBAR, [](nimbrel_action_u& u) { u.scrollbar = {100, 20, 30}; },
       true, {"com.tobrennik.nimbrel.didUpdateScrollbar"}, {},
       [](const UserInfo& info) {
         // Three different numbers, so that two fields swapped on the way would show.
         EXPECT_EQ(info.get<Action::Scrollbar>("com.tobrennik.nimbrel.didUpdateScrollbar.scrollbar"),
                   (Action::Scrollbar{100, 20, 30}));
       }},
      {"a key table activated", To::pane, NIMBREL_ACTION_KEY_TABLE,
       [](nimbrel_action_u& u) { u.key_table = {NIMBREL_KEY_TABLE_ACTIVATE, "vim-mode", 3}; }, true,
       {"com.tobrennik.nimbrel.didChangeKeyTable"}, {},
       [](const UserInfo& info) {
         // The name is given with a length and is not read up to its terminator: 3 bytes of
         // "vim-mode" make "vim".
         EXPECT_EQ(info.get<Action::KeyTable>(UserInfoKeys::keyTableAction),
                   (Action::KeyTable{Action::KeyTable::Kind::activate, "vim"}));
       }},
      {"a key table of kind 3", To::pane, NIMBREL_ACTION_KEY_TABLE,
       [](nimbrel_action_u& u) { u.key_table = {3, "vim", 3}; }, true, {}, {}},
      {"a key sequence going on", To::pane, NIMBREL_ACTION_KEY_SEQUENCE,
       [](nimbrel_action_u& u) { u.key_sequence = {true, {NIMBREL_TRIGGER_UNICODE, 'k', 0}}; }, true,
       {"com.tobrennik.nimbrel.didContinueKeySequence"}, {},
       [](const UserInfo& info) {
         // The stored value is itself an optional, so two layers come back: the outer one says
         // whether the key holds a value of this type, the inner one whether the trigger has a
         // shortcut.
         const auto shortcut = info.get<std::optional<KeyboardShortcut>>(UserInfoKeys::keySequenceKey);
         ASSERT_TRUE(shortcut.has_value());
         EXPECT_EQ(*shortcut, keyboardShortcutForTrigger({NIMBREL_TRIGGER_UNICODE, 'k', 0}));
         // Needed beside the comparison, since two empty shortcuts would be equal too.
         EXPECT_TRUE(shortcut->has_value());
       }},
      {"a key sequence ended", To::pane, NIMBREL_ACTION_KEY_SEQUENCE, nullptr, true,
       {"com.tobrennik.nimbrel.didEndKeySequence"}, {}},
      {"the mouse shape for the app", To::app, NIMBREL_ACTION_MOUSE_SHAPE, nullptr, true, {},
       {"error (nimbrel): set mouse shapes nothing with an app target"}},
      {"the mouse visibility for the app", To::app, NIMBREL_ACTION_MOUSE_VISIBILITY, nullptr, true, {}, {}},
      {"the prompt for a tab title", To::pane, NIMBREL_ACTION_PROMPT_TITLE,
       [](nimbrel_action_u& u) { u.prompt_title = NIMBREL_PROMPT_TITLE_TAB; }, false, {}, {}},
      {"the prompt for the app", To::app, NIMBREL_ACTION_PROMPT_TITLE, nullptr, false, {},
       {"error (nimbrel): set title prompt does nothing with an app target"}},
      {"end search for the app", To::app, NIMBREL_ACTION_END_SEARCH, nullptr, false, {}, {appTargetLine("end_search")}},
      {"undo for the app without a delegate", To::app, NIMBREL_ACTION_UNDO, nullptr, false, {}, {}},
      {"show child exited for the app", To::app, NIMBREL_ACTION_SHOW_CHILD_EXITED,
       [](nimbrel_action_u& u) { u.show_child_exited = {1, 5000}; }, false, {}, {}},
      {"show child exited after 0 ms", To::pane, NIMBREL_ACTION_SHOW_CHILD_EXITED,
       [](nimbrel_action_u& u) { u.show_child_exited = {1, 0}; }, false, {}, {}},
      {"show child exited outside a window", To::pane, NIMBREL_ACTION_SHOW_CHILD_EXITED,
       [](nimbrel_action_u& u) { u.show_child_exited = {1, 5000}; }, false, {}, {}},
      {"the bell for a gone pane", To::gonePane, NIMBREL_ACTION_RING_BELL, nullptr, true, {}, {}},
      {"present terminal for a gone pane", To::gonePane, NIMBREL_ACTION_PRESENT_TERMINAL, nullptr, false, {}, {}},
      {"end search for a gone pane", To::gonePane, NIMBREL_ACTION_END_SEARCH, nullptr, false, {}, {}},
      {"copy title for a gone pane", To::gonePane, NIMBREL_ACTION_COPY_TITLE_TO_CLIPBOARD, nullptr, false, {}, {}},
      {"the prompt for a gone pane", To::gonePane, NIMBREL_ACTION_PROMPT_TITLE, nullptr, false, {}, {}},
  };
  for (const DispatchCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Recorder and log are new for each row and made before the send, so nothing from an earlier
    // row is counted.
    NotificationRecorder recorder(all_names);
    LogCapture log;
    // The loop never runs the queue, so the posts checked below were made before dispatchAction()
    // returned. Whatever a row puts on the queue waits there until TearDown().
    EXPECT_EQ(send(c.to, c.tag, payloadOf(c.payload)), c.answer);
    EXPECT_EQ(recorder.names(), c.posted);
    for (const PostedNotification& posted : recorder.posted()) EXPECT_EQ(posted.sender, senderFor(c.to));
    // Rows with a user info check expect one post, so another number has already failed on the
    // names; the guard keeps the index from reading an empty list.
    if (c.userInfo != nullptr && recorder.posted().size() == 1) c.userInfo(recorder.posted()[0].userInfo);
    EXPECT_EQ(bridgeLines(log), c.logged);
  }
}

TEST_F(ActionDispatch, TheCoreAppIsMadeWithTheDispatch) {
  start();
  // Most tests here call the dispatch by hand and would pass even if the core were given another
  // callback; this comparison ties the two together.
  EXPECT_EQ(runtimeConfig(app.get()).action_cb, &dispatchAction);
}

TEST_F(ActionDispatch, TheBellAProgramRingsReachesItsPane) {
  // After the C++ escapes the shell's printf gets \a and writes the bell byte. exec then puts
  // sleep in the shell's place, so the child does not exit while the test waits.
  start("", "/bin/sh -c 'printf \"\\a\"; exec sleep 1000'");
  NotificationRecorder recorder({Notifications::bellDidRing});
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  // The bell comes from another process in real time, which advancing the manual queue would not
  // bring about. The loop therefore waits on the steady clock in steps of 10 ms and runs what has
  // arrived. The deadline turns a bell that never comes into a failed assertion instead of a hang.
  while (recorder.posted().empty() && std::chrono::steady_clock::now() < deadline) {
    queue.waitForPost(10ms);
    queue.runUntilIdle();
  }
  ASSERT_THAT(recorder.names(), ElementsAre("com.tobrennik.nimbrel.nimbrelBellDidRing"));
  EXPECT_EQ(recorder.posted()[0].sender, pane.get());
}

TEST_F(ActionDispatch, ThePaneTakesWhatTheCoreReportsOfIt) {
  start();
  send(To::pane, NIMBREL_ACTION_PWD, {.pwd = {"/tmp/here"}});
  EXPECT_EQ(pane->pwd.get(), "/tmp/here");
  // The byte 0xff does not occur in UTF-8. The report is dropped whole, and the former directory
  // stays, neither cleared nor patched.
  send(To::pane, NIMBREL_ACTION_PWD, {.pwd = {"/tmp/\xff"}});
  EXPECT_EQ(pane->pwd.get(), "/tmp/here");

  send(To::pane, NIMBREL_ACTION_SET_TITLE, {.set_title = {"first"}});
  // The title is looked at after a second of queue time. The bad title below gets the same wait,
  // so its absence cannot be a mere delay.
  queue.advance(1s);
  // The byte 0xc3 opens a two-byte sequence that never gets its second byte.
  send(To::pane, NIMBREL_ACTION_SET_TITLE, {.set_title = {"bad \xc3"}});
  queue.advance(1s);
  EXPECT_EQ(pane->titleState.title.get(), "first");

  // Read back without a turn of the queue, unlike the cell size and the progress report in the
  // tests below.
  send(To::pane, NIMBREL_ACTION_INITIAL_SIZE, {.initial_size = {800, 600}});
  EXPECT_EQ(pane->initialSize, (Size{800, 600}));

  send(To::pane, NIMBREL_ACTION_MOUSE_VISIBILITY, {.mouse_visibility = NIMBREL_MOUSE_HIDDEN});
  EXPECT_FALSE(pane->cursorVisibilityState.cursorVisible.get());
  // 7 is neither visible nor hidden. It is sent while the cursor is hidden, so falling back to
  // visible would show.
  send(To::pane, NIMBREL_ACTION_MOUSE_VISIBILITY, {.mouse_visibility = 7});
  EXPECT_FALSE(pane->cursorVisibilityState.cursorVisible.get());
  send(To::pane, NIMBREL_ACTION_MOUSE_VISIBILITY, {.mouse_visibility = NIMBREL_MOUSE_VISIBLE});
  EXPECT_TRUE(pane->cursorVisibilityState.cursorVisible.get());

  send(To::pane, NIMBREL_ACTION_MOUSE_SHAPE, {.mouse_shape = NIMBREL_MOUSE_SHAPE_POINTER});
  EXPECT_EQ(pane->pointerStyleState.pointerStyle.get(), CursorStyle::link);

  CountedOpacity context;
  pane->windowContext = &context;
  EXPECT_TRUE(send(To::pane, NIMBREL_ACTION_TOGGLE_BACKGROUND_OPACITY));
  EXPECT_EQ(context.toggles, 1);
  // The pane holds a plain pointer to the local context and outlives this body until TearDown(),
  // so it has to be pointed elsewhere before the local goes.
  pane->windowContext = &WindowContext::standIn();
}

TEST_F(ActionDispatch, TheHoveredLinkIsClearedByAnEmptyOneAndByBytesThatAreNotText) {
  start();
  const char url[] = "https://example.com/x";
  // The length decides, not the terminator: 8 bytes up to the host and 11 for the host make 19, so
  // the path is left out.
  send(To::pane, NIMBREL_ACTION_MOUSE_OVER_LINK, {.mouse_over_link = {url, 19}});
  EXPECT_EQ(pane->hoverUrl.get(), "https://example.com");
  send(To::pane, NIMBREL_ACTION_MOUSE_OVER_LINK, {.mouse_over_link = {url, 0}});
  EXPECT_EQ(pane->hoverUrl.get(), std::nullopt);
  // Set once more because the link is already clear; otherwise the last check would pass without
  // the bad bytes having done anything.
  send(To::pane, NIMBREL_ACTION_MOUSE_OVER_LINK, {.mouse_over_link = {url, 19}});
  // The first two bytes of a three-byte UTF-8 sequence. Text that cannot be read clears the link,
  // whereas the directory and the title keep their former value.
  send(To::pane, NIMBREL_ACTION_MOUSE_OVER_LINK, {.mouse_over_link = {"\xe2\x82", 2}});
  EXPECT_EQ(pane->hoverUrl.get(), std::nullopt);
}

TEST_F(ActionDispatch, TheCellSizeIsInPointsOnTheNextTurn) {
  start();
  pane->contentScale = 2;
  // The core counts in pixels: at a content scale of 2, 20 by 42 becomes 10 by 21 points.
  EXPECT_TRUE(send(To::pane, NIMBREL_ACTION_CELL_SIZE, {.cell_size = {20, 42}}));
  // Shows that the change is still queued, and that the size was not 10 by 21 already, which would
  // make the last check worthless.
  EXPECT_NE(pane->cellSize.get(), (Size{10, 21}));
  queue.runUntilIdle();
  EXPECT_EQ(pane->cellSize.get(), (Size{10, 21}));
}

TEST_F(ActionDispatch, AProgressReportIsShownOnTheNextTurnAndAnUnknownStateClearsIt) {
  start();
  using State = Action::ProgressReport::State;
  send(To::pane, NIMBREL_ACTION_PROGRESS_REPORT, {.progress_report = {NIMBREL_PROGRESS_STATE_SET, 42}});
  EXPECT_EQ(pane->progressReport.get(), std::nullopt);
  queue.runUntilIdle();
  EXPECT_EQ(pane->progressReport.get(), (Action::ProgressReport{State::set, 42}));
  // A progress of -1 stands for no number and arrives as an empty optional, not as -1.
  send(To::pane, NIMBREL_ACTION_PROGRESS_REPORT, {.progress_report = {NIMBREL_PROGRESS_STATE_INDETERMINATE, -1}});
  queue.runUntilIdle();
  EXPECT_EQ(pane->progressReport.get(), (Action::ProgressReport{State::indeterminate, std::nullopt}));
  // State 9 is sent while a report is showing, so that the clearing can be seen.
  send(To::pane, NIMBREL_ACTION_PROGRESS_REPORT, {.progress_report = {9, 50}});
  queue.runUntilIdle();
  EXPECT_EQ(pane->progressReport.get(), std::nullopt);
}

TEST_F(ActionDispatch, ProgressTurnedOffInTheConfigurationIsNeverShownAndLoggedOnceAReport) {
  start("progress-style = false\n");
  LogCapture log;
  for (int i = 0; i < 2; ++i) {
    // A blocked report is still answered true. The queue runs after each one, so a report that was
    // only put off would turn up here.
    EXPECT_TRUE(send(To::pane, NIMBREL_ACTION_PROGRESS_REPORT, {.progress_report = {NIMBREL_PROGRESS_STATE_SET, 42}}));
    queue.runUntilIdle();
    EXPECT_EQ(pane->progressReport.get(), std::nullopt);
  }
  EXPECT_THAT(bridgeLines(log), ElementsAre("debug (nimbrel): progress_report action blocked by config",
                                            "debug (nimbrel): progress_report action blocked by config"));
}

TEST_F(ActionDispatch, StartingASearchMakesOrUpdatesItsStateAndFocusesTheField) {
  start();
  NotificationRecorder recorder({Notifications::searchFocus});
  // A null needle still starts a search, with an empty needle. Neither the state nor the focus
  // post exists until the queue runs.
  EXPECT_TRUE(send(To::pane, NIMBREL_ACTION_START_SEARCH, {.start_search = {nullptr}}));
  EXPECT_EQ(pane->searchState.get(), nullptr);
  EXPECT_THAT(recorder.names(), IsEmpty());
  queue.runUntilIdle();
  const std::shared_ptr<SearchState> state = pane->searchState.get();
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->needle.get(), "");
  ASSERT_THAT(recorder.names(), ElementsAre("com.tobrennik.nimbrel.searchFocus"));
  EXPECT_EQ(recorder.posted()[0].sender, pane.get());

  send(To::pane, NIMBREL_ACTION_START_SEARCH, {.start_search = {"needle"}});
  queue.runUntilIdle();
  // An empty needle does not wipe the one before it, so "needle" stays. The state is compared by
  // pointer: a later start updates the same object instead of making a new one. Each of the three
  // starts asks for the focus, hence three posts.
  send(To::pane, NIMBREL_ACTION_START_SEARCH, {.start_search = {""}});
  queue.runUntilIdle();
  EXPECT_EQ(pane->searchState.get(), state);
  EXPECT_EQ(state->needle.get(), "needle");
  EXPECT_EQ(recorder.posted().size(), 3u);

  // In the order sent, after the search they count in.
  send(To::pane, NIMBREL_ACTION_SEARCH_TOTAL, {.search_total = {7}});
  send(To::pane, NIMBREL_ACTION_SEARCH_SELECTED, {.search_selected = {2}});
  queue.runUntilIdle();
  EXPECT_EQ(state->total.get(), 7u);
  EXPECT_EQ(state->selected.get(), 2u);
  // -1 means that there is no count; it has to empty the optional, not turn into a huge unsigned
  // number.
  send(To::pane, NIMBREL_ACTION_SEARCH_TOTAL, {.search_total = {-1}});
  send(To::pane, NIMBREL_ACTION_SEARCH_SELECTED, {.search_selected = {-1}});
  queue.runUntilIdle();
  EXPECT_EQ(state->total.get(), std::nullopt);
  EXPECT_EQ(state->selected.get(), std::nullopt);

  EXPECT_TRUE(send(To::pane, NIMBREL_ACTION_END_SEARCH));
  // Ending is put off as well, so the pane holds the same state until the next turn.
  EXPECT_EQ(pane->searchState.get(), state);
  queue.runUntilIdle();
  EXPECT_EQ(pane->searchState.get(), nullptr);
}

TEST_F(ActionDispatch, AQueuedChangeForAPaneThatWentDoesNothing) {
  start();
  EXPECT_TRUE(send(To::pane, NIMBREL_ACTION_START_SEARCH, {.start_search = {"x"}}));
  EXPECT_TRUE(send(To::pane, NIMBREL_ACTION_CELL_SIZE, {.cell_size = {20, 42}}));
  // Weak, so that the test is no owner of the pane itself. Once the queue has run, the expiry
  // shows that the queued changes do not keep the pane alive either.
  const std::weak_ptr<SurfaceViewModel> weak = pane;
  NotificationRecorder recorder({Notifications::searchFocus});
  // The sends have left both changes on the queue, and this reset comes before they run, so they
  // find their pane gone.
  pane.reset();
  queue.runUntilIdle();
  EXPECT_TRUE(weak.expired());
  EXPECT_THAT(recorder.names(), IsEmpty());
}

TEST_F(ActionDispatch, AConfigurationChangeForTheAppReplacesItsConfigurationAndOneForAPaneDoesNot) {
  start("title = before\n");
  // Owns the core configuration whose handle both sends carry, so it has to outlive them.
  const testing::LoadedConfig changed("title = after\n");
  const std::shared_ptr<const Config> before = app->config.get();
  NotificationRecorder recorder({Notifications::configDidChange});
  LogCapture log;

  EXPECT_TRUE(send(To::pane, NIMBREL_ACTION_CONFIG_CHANGE, {.config_change = {changed.handle()}}));
  // Compared by pointer: the app keeps the very same object, and the pane's change travels only in
  // the notification.
  EXPECT_EQ(app->config.get(), before);
  ASSERT_EQ(recorder.posted().size(), 1u);
  EXPECT_EQ(recorder.posted()[0].sender, pane.get());
  const auto forPane = recorder.posted()[0].userInfo.get<std::shared_ptr<const Config>>(Notifications::configDidChange);
  // Two layers again, an optional around a shared pointer; both have to be filled before the title
  // is read.
  ASSERT_TRUE(forPane && *forPane);
  EXPECT_EQ((*forPane)->title(), "after");

  EXPECT_TRUE(send(To::app, NIMBREL_ACTION_CONFIG_CHANGE, {.config_change = {changed.handle()}}));
  ASSERT_EQ(recorder.posted().size(), 2u);
  EXPECT_EQ(recorder.posted()[1].sender, nullptr);
  const auto forApp = recorder.posted()[1].userInfo.get<std::shared_ptr<const Config>>(Notifications::configDidChange);
  ASSERT_TRUE(forApp && *forApp);
  // The app takes the same object that went out with the notification, not a second copy of it.
  EXPECT_EQ(app->config.get(), *forApp);
  // A clone of its own: the core's may go after the callback.
  EXPECT_NE(app->config.get()->config(), changed.handle());
  EXPECT_EQ(app->config.get()->title(), "after");
  EXPECT_THAT(bridgeLines(log), ElementsAre("info (nimbrel): config change notification",
                                            "info (nimbrel): config change notification"));
}

// The core answers a reload with the app's configuration change, through
// the same callback.
TEST_F(ActionDispatch, AReloadReachesTheCoreAndTheAppTakesTheChangeItReports) {
  start("title = first\n");
  // Written after the start, so the app has "first" while the file says "reloaded". The title then
  // tells whether a reload read the file.
  testing::writeFile(folder.path() / "config", "title = reloaded\n");
  const std::shared_ptr<const Config> before = app->config.get();
  NotificationRecorder recorder({Notifications::configDidChange});
  LogCapture log;
  // A soft reload: the configuration object is replaced, but its title is still "first", so the
  // file was not taken in.
  EXPECT_TRUE(send(To::app, NIMBREL_ACTION_RELOAD_CONFIG, {.reload_config = {true}}));
  EXPECT_NE(app->config.get(), before);
  EXPECT_EQ(app->config.get()->title(), "first");
  // The core reports the change to the app, once for every surface too.
  ASSERT_FALSE(recorder.posted().empty());
  for (const PostedNotification& posted : recorder.posted()) EXPECT_EQ(posted.sender, nullptr);

  EXPECT_TRUE(send(To::pane, NIMBREL_ACTION_RELOAD_CONFIG, {.reload_config = {false}}));
  // The title is read after both full reloads, so the one aimed at the pane is held to its answer
  // only, not to an effect on the app.
  EXPECT_TRUE(send(To::app, NIMBREL_ACTION_RELOAD_CONFIG, {.reload_config = {false}}));
  EXPECT_EQ(app->config.get()->title(), "reloaded");
  const std::vector<std::string> lines = bridgeLines(log);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "info (nimbrel): config reload notification");
  // Three reloads were sent. They are counted because the lines about the changes the core reports
  // may stand between them.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "info (nimbrel): config reload notification"), 3);
}

// Each soft reload hands the core the configuration it reported last, which
// the change it reports during that reload replaces.
TEST_F(ActionDispatch, SoftReloadsInARowReadAConfigurationThatLivesThroughEach) {
  start("title = first\n");
  // One round would not do: the first reads the configuration from the start, and only from the
  // second on is it one that a reload brought in and that is replaced during the very call reading
  // it.
  for (int reload = 0; reload < 3; ++reload) {
    EXPECT_TRUE(send(To::app, NIMBREL_ACTION_RELOAD_CONFIG, {.reload_config = {true}}));
  }
  EXPECT_EQ(app->config.get()->title(), "first");
}

struct SecureInputCase {
  std::string_view configuration;
  // Sent one after another to a fresh pane; passwordInput is what the pane must hold after the
  // last.
  std::vector<std::int32_t> modes;
  bool passwordInput;
};

TEST_F(ActionDispatch, SecureInputOnAPaneFollowsTheModesOnlyWhileTheConfigurationAsks) {
  // The rows show 0 turning the input on, 1 turning it off, 2 flipping it and 3 leaving it alone:
  // {2, 2} goes off, on, off, and {0, 3} stays on. With the setting off, mode 0 is answered true
  // and changes nothing.
  const std::vector<SecureInputCase> cases{
      {"macos-auto-secure-input = false\n", {0}, false},
      {"macos-auto-secure-input = true\n", {0}, true},
      {"macos-auto-secure-input = true\n", {0, 1}, false},
      {"macos-auto-secure-input = true\n", {2}, true},
      {"macos-auto-secure-input = true\n", {2, 2}, false},
      {"macos-auto-secure-input = true\n", {0, 3}, true},
  };
  for (const SecureInputCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.configuration << " modes " << ::testing::PrintToString(c.modes));
    // The configuration is given at the start, so each row needs an app of its own. The old pane
    // and surface go first and the queue runs out their release; the framework calls this once
    // more after the last row.
    TearDown();
    start(c.configuration);
    for (const std::int32_t mode : c.modes) EXPECT_TRUE(send(To::pane, NIMBREL_ACTION_SECURE_INPUT, {.secure_input = mode}));
    EXPECT_EQ(pane->passwordInput, c.passwordInput);
  }
}

TEST_F(ActionDispatch, TheApplicationDelegateGetsItsRowsOnceInstalled) {
  start();
  // With no delegate installed these still answer true, unlike undo, which the table shows
  // answering false.
  EXPECT_TRUE(send(To::app, NIMBREL_ACTION_QUIT));
  EXPECT_TRUE(send(To::app, NIMBREL_ACTION_SECURE_INPUT, {.secure_input = 2}));

  // Constructing the delegate is all it takes to install it. The quit sent before is not made up
  // for, so the list below holds "quit" once.
  RecordedAppDelegate delegate;
  EXPECT_TRUE(send(To::app, NIMBREL_ACTION_QUIT));
  EXPECT_TRUE(send(To::pane, NIMBREL_ACTION_CLOSE_ALL_WINDOWS));
  EXPECT_TRUE(send(To::pane, NIMBREL_ACTION_TOGGLE_QUICK_TERMINAL));
  // The two sends just above were aimed at the pane, yet the sender is the app.
  EXPECT_EQ(delegate.sender, app.get());
  EXPECT_TRUE(send(To::app, NIMBREL_ACTION_TOGGLE_VISIBILITY));
  EXPECT_TRUE(send(To::app, NIMBREL_ACTION_CHECK_FOR_UPDATES));
  EXPECT_TRUE(send(To::app, NIMBREL_ACTION_SECURE_INPUT, {.secure_input = 2}));
  // Mode 3 is answered true but never reaches the delegate, so the list ends with "setSecureInput
  // 2".
  EXPECT_TRUE(send(To::app, NIMBREL_ACTION_SECURE_INPUT, {.secure_input = 3}));
  EXPECT_THAT(delegate.calls, ElementsAre("quit", "closeAllWindows", "toggleQuickTerminal", "toggleVisibility",
                                          "checkForUpdates", "setSecureInput 2"));
}

TEST_F(ActionDispatch, UndoAndRedoAreTheAppsAndNeverAPanes) {
  start();
  RecordedAppDelegate delegate;
  int undone = 0;
  // The step registers a counterpart while it is being undone, and a registration made during an
  // undo becomes the redo. Without it the redo at the end would have nothing to run.
  delegate.undoManager().registerUndo(std::make_shared<int>(), [&undone, &delegate] {
    ++undone;
    delegate.undoManager().registerUndo(std::make_shared<int>(), [] {});
  });
  queue.runUntilIdle();
  ASSERT_TRUE(delegate.undoManager().canUndo());

  // An undo is ready at this point, so the refusal is due to the target alone, and the count shows
  // that nothing ran.
  EXPECT_FALSE(send(To::pane, NIMBREL_ACTION_UNDO));
  EXPECT_EQ(undone, 0);
  // Refused for another reason: nothing has been undone yet.
  EXPECT_FALSE(send(To::app, NIMBREL_ACTION_REDO));
  EXPECT_TRUE(send(To::app, NIMBREL_ACTION_UNDO));
  EXPECT_EQ(undone, 1);
  EXPECT_FALSE(send(To::app, NIMBREL_ACTION_UNDO));
  // Now a redo is waiting, and the pane's request must leave it for the app.
  EXPECT_FALSE(send(To::pane, NIMBREL_ACTION_REDO));
  EXPECT_TRUE(delegate.undoManager().canRedo());
  EXPECT_TRUE(send(To::app, NIMBREL_ACTION_REDO));
  EXPECT_FALSE(delegate.undoManager().canRedo());
}

TEST_F(ActionDispatch, AChildThatRanInAWindowLeavesItsMessage) {
  start("abnormal-command-exit-runtime = 250\n");
  pane->focusPort = std::make_shared<WindowPort>(false);
  // One second is long enough, but there is no window. The next send has the window and a run time
  // of 0 ms, so each condition is tried alone, and neither leaves a message.
  EXPECT_FALSE(send(To::pane, NIMBREL_ACTION_SHOW_CHILD_EXITED, {.show_child_exited = {3, 1000}}));
  pane->focusPort = std::make_shared<WindowPort>(true);
  EXPECT_FALSE(send(To::pane, NIMBREL_ACTION_SHOW_CHILD_EXITED, {.show_child_exited = {3, 0}}));
  EXPECT_EQ(pane->childExitedMessage.get(), std::nullopt);

  // 100 ms lies under the 250 ms set in the configuration. The message is compared with one built
  // from the same exit code, run time and limit, which checks what is handed on; the level is then
  // pinned by itself.
  EXPECT_TRUE(send(To::pane, NIMBREL_ACTION_SHOW_CHILD_EXITED, {.show_child_exited = {3, 100}}));
  EXPECT_EQ(pane->childExitedMessage.get(), ChildExitedMessage::forExit(3, 100, 250ms));
  EXPECT_EQ(pane->childExitedMessage.get()->level, ChildExitedMessage::Level::error);
}

TEST_F(ActionDispatch, CopyingTheTitlePutsItOnTheStandardClipboardAlone) {
  start();
  testing::FakePasteboards pasteboards;
  // Other content is put there first, because the string alone would not tell replacing the
  // clipboard from adding to it.
  pasteboards.general().setData("text/html", "<b>old</b>");
  pane->setTitle("build: make -j5");
  EXPECT_TRUE(send(To::pane, NIMBREL_ACTION_COPY_TITLE_TO_CLIPBOARD));
  EXPECT_EQ(pasteboards.general().string(), "build: make -j5");
  EXPECT_EQ(pasteboards.general().data("text/html"), std::nullopt);
  // The selection has a pasteboard of its own, which the copy must leave untouched.
  EXPECT_EQ(pasteboards.selection().string(), std::nullopt);
}

}  // namespace
}  // namespace vorlix
