/*
 * Checks how desktop notifications travel from the core's action to the notification server and
 * back. Most tests build a real app and pane, send an action through dispatchAction, and look at
 * what the fake server received, what was posted and which identifiers the pane still holds.
 * Focus, window and time are under the test's control: the port and window are fakes, and the
 * queue advances only when told to. The later tests follow a notification after delivery, through
 * its timed removal, a gain of focus, the closing of its pane, and the user's click or dismissal.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/testing/LogCapture.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/NotificationRecorder.h"
#include "base/testing/TemporaryFolder.h"
#include "bridge/ActionDispatch.h"
#include "bridge/ActionNames.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/UserNotificationResponses.h"
#include "bridge/WindowContext.h"
#include "bridge/testing/CoreForTests.h"
#include "platform/testing/FakeUserNotifications.h"

namespace vorlix {
namespace {

using testing::FakeUserNotifications;
using testing::LogCapture;
using testing::ManualMainQueue;
using testing::NotificationRecorder;
using testing::TemporaryFolder;
using namespace std::chrono_literals;

// A pane's widget in a window, or not.
class NotifiedPanePort final : public FocusPort {
 public:
  // Settable, because a pane whose widget is in no window must not send a program's notification.
  bool hasWindow() const override { return inWindow; }
  void makeFirstResponder() override { ++focusRequests; }
  void resignFirstResponder() override {}

  bool inWindow = true;
  int focusRequests = 0;
};

// The window of the pane, key or not, counting how often it came forward.
class NotifiedPaneWindow final : public WindowContext {
 public:
  bool commandPaletteIsShowing() const override { return false; }
  bool focusFollowsMouse() const override { return false; }
  bool isKeyWindow() const override { return key; }
  // The overridden method is const, so its counter has to be mutable.
  void makeKeyAndOrderFront() const override { ++broughtForward; }

  bool key = false;
  mutable int broughtForward = 0;
};

// The panes the app's delegate finds, as the windows show them.
class ShownPanes final : public App::Delegate {
 public:
  // Stands for the windows' lookup: a pane missing from the list is unknown to the delegate, even
  // while something else keeps it alive.
  std::shared_ptr<SurfaceViewModel> findSurface(const UUID& id) const override {
    for (const std::shared_ptr<SurfaceViewModel>& pane : panes) {
      if (pane->id == id) return pane;
    }
    return nullptr;
  }
  std::vector<std::shared_ptr<SurfaceViewModel>> panes;
};

// Holds one app with one live pane, rebuilt by start() for a given configuration. The queue is
// declared first and is therefore destroyed last, after the app and pane that schedule work on it.
// The window is likewise declared before the pane that points to it.
class DesktopNotices : public ::testing::Test {
 protected:
  // A pane's surface is freed on a later turn, before its app goes.
  void start(std::string_view configuration) {
    // Both owning references have to go, the list's and the fixture's, before the queue runs;
    // otherwise the old surface would still be alive when its app is replaced below. This lets a
    // test call start() repeatedly.
    shown.panes.clear();
    pane.reset();
    queue.runUntilIdle();
    app = testing::makeApp(folder, configuration);
    ASSERT_EQ(app->readiness.get(), App::Readiness::ready);
    SurfaceConfiguration surface;
    // A long-running command keeps the pane's child process from exiting in the middle of a test.
    surface.command = "sleep 1000";
    pane = SurfaceViewModel::create(*app, surface);
    ASSERT_NE(pane->surface(), nullptr);
    // From here on the pane asks the fakes about its window and focus, so a test can change either
    // without a real widget.
    pane->focusPort = port;
    pane->windowContext = &window;
    shown.panes = {pane};
  }

  void TearDown() override {
    if (pane) pane->windowContext = &WindowContext::standIn();
    shown.panes.clear();
    pane.reset();
    queue.runUntilIdle();
  }

  // The pane has the focus, in the key window or not.
  void focus(bool paneFocused, bool keyWindow) {
    // The two flags are independent: a pane can have the focus within a window that is not the key
    // one.
    pane->focused = paneFocused;
    window.key = keyWindow;
  }

  // Takes the same entry as the core does, with the pane's surface as target, so the dispatch
  // table and the lookup of the pane are exercised along with the handler.
  bool send(nimbrel_action_tag_e tag, const nimbrel_action_u& payload) {
    return dispatchAction(app->app.get(), {NIMBREL_TARGET_SURFACE, pane->surface()}, {tag, payload});
  }

  // A program's notification "Done" / "hello".
  bool notify() {
    nimbrel_action_u payload{};
    payload.desktop_notification = {"Done", "hello"};
    return send(NIMBREL_ACTION_DESKTOP_NOTIFICATION, payload);
  }

  // The payload carries nanoseconds as an unsigned count, so 90 s is sent as 90000000000.
  bool finish(std::int16_t exitCode, std::chrono::nanoseconds duration) {
    nimbrel_action_u payload{};
    payload.command_finished = {exitCode, static_cast<std::uint64_t>(duration.count())};
    return send(NIMBREL_ACTION_COMMAND_FINISHED, payload);
  }

  ManualMainQueue queue;
  TemporaryFolder folder;
  FakeUserNotifications notifications;
  std::shared_ptr<NotifiedPanePort> port = std::make_shared<NotifiedPanePort>();
  NotifiedPaneWindow window;
  std::shared_ptr<App> app;
  std::shared_ptr<SurfaceViewModel> pane;
  ShownPanes shown;
};

// One row of the table below: the configuration and state going in, then the names posted, in
// order, and the notification expected, or none.
struct FinishedCase {
  std::string_view what;
  std::string_view configuration;
  std::int16_t exitCode;
  std::chrono::nanoseconds duration;
  bool paneFocused;
  bool keyWindow;
  std::vector<std::string> posted;
  // Title and body of the one notification, when one is sent.
  std::optional<std::pair<std::string, std::string>> notification;
};

// Each row gets a fresh app and pane. Together the rows cover the missing exit code, the focus
// rule, both sides of the threshold, and the two outputs switched on separately; the
// commandFinished post is expected in every row, even under "never".
TEST_F(DesktopNotices, AFinishedCommandIsPostedAndToldOfAsTheConfigurationSays) {
  const std::string always = "notify-on-command-finish = always\nnotify-on-command-finish-action = no-bell,notify\n"
                             "notify-on-command-finish-after = 5s\n";
  const std::string unfocused = "notify-on-command-finish = unfocused\nnotify-on-command-finish-action = no-bell,notify\n"
                                "notify-on-command-finish-after = 5s\n";
  const std::vector<FinishedCase> cases{
      {"exit 2 after 90 s", always, 2, 90s, false, false, {"vorlix.commandFinished"},
       {{"Command Failed", "Command took 1m 30s and exited with code 2."}}},
      {"no exit code", always, -1, 90s, false, false, {"vorlix.commandFinished"},
       {{"Command Finished", "Command took 1m 30s."}}},
      {"unfocused with the pane focused", unfocused, 0, 90s, true, true, {"vorlix.commandFinished"}, std::nullopt},
      {"unfocused with the pane unfocused", unfocused, 0, 90s, false, false, {"vorlix.commandFinished"},
       {{"Command Succeeded", "Command took 1m 30s and exited with code 0."}}},
      {"exactly the threshold", always, 0, 5s, false, false, {"vorlix.commandFinished"},
       {{"Command Succeeded", "Command took 5s and exited with code 0."}}},
      {"under the threshold", always, 0, 5s - 1ns, false, false, {"vorlix.commandFinished"}, std::nullopt},
      {"requireFocus false over its own focused pane", always, 1, 6s, true, true, {"vorlix.commandFinished"},
       {{"Command Failed", "Command took 6s and exited with code 1."}}},
      {"never", "notify-on-command-finish = never\n", 1, 90s, false, false, {"vorlix.commandFinished"},
       std::nullopt},
      {"the bell alone", "notify-on-command-finish = always\nnotify-on-command-finish-action = bell,no-notify\n", 1, 90s,
       false, false, {"vorlix.commandFinished", "com.tobrennik.nimbrel.nimbrelBellDidRing"}, std::nullopt},
  };
  for (const FinishedCase& c : cases) {
    SCOPED_TRACE(c.what);
    start(c.configuration);
    focus(c.paneFocused, c.keyWindow);
    // The fake server outlives the apps of the loop, so the previous row's notification has to be
    // cleared or it would be counted again.
    notifications.added.clear();
    // Created after start(), so that it records only what this row's action posts.
    NotificationRecorder recorder({Notifications::commandFinished, Notifications::bellDidRing});
    EXPECT_TRUE(finish(c.exitCode, c.duration));
    EXPECT_EQ(recorder.names(), c.posted);
    // Guards the access to the first entry, which is the commandFinished post because it goes out
    // before any bell.
    ASSERT_FALSE(recorder.posted().empty());
    const UserInfo& info = recorder.posted()[0].userInfo;
    // The raw code is expected here, so the row without an exit code still carries -1.
    EXPECT_EQ(info.get<int>("exit_code"), c.exitCode);
    EXPECT_EQ(info.get<std::uint64_t>("duration_ns"), static_cast<std::uint64_t>(c.duration.count()));
    if (!c.notification) {
      EXPECT_TRUE(notifications.added.empty());
      continue;
    }
    ASSERT_EQ(notifications.added.size(), 1u);
    const NotificationContent& content = notifications.added[0].content;
    EXPECT_EQ(content.title, c.notification->first);
    // An untitled pane has no title line.
    EXPECT_EQ(content.body, c.notification->second);
    EXPECT_EQ(content.userInfo.get<bool>("requireFocus"), false);
  }
}

TEST_F(DesktopNotices, AProgramsNotificationCarriesThePaneTitleItsCategoryAndItsActions) {
  start("");
  // A titled pane puts its title on a line of its own above the text, which makes the body
  // "build\nhello".
  pane->setTitle("build");
  // The window is key but the pane lacks the focus, and that does not hold the notification back.
  focus(false, true);
  nimbrel_action_u payload{};
  payload.desktop_notification = {"Done", "hello"};
  EXPECT_TRUE(send(NIMBREL_ACTION_DESKTOP_NOTIFICATION, payload));
  ASSERT_EQ(notifications.added.size(), 1u);
  const NotificationRequest& request = notifications.added[0];
  EXPECT_TRUE(UUID::fromString(request.identifier).has_value());
  EXPECT_EQ(request.content.title, "Done");
  EXPECT_EQ(request.content.body, "build\nhello");
  EXPECT_EQ(request.content.category, "com.tobrennik.nimbrel.userNotification");
  EXPECT_TRUE(request.content.defaultSound);
  // The buttons are its category's.
  const NotificationCategory category = coreNotificationCategory();
  EXPECT_EQ(category.identifier, request.content.category);
  ASSERT_EQ(category.actions.size(), 1u);
  EXPECT_EQ(category.actions[0].identifier, "com.tobrennik.nimbrel.userNotification.Show");
  EXPECT_EQ(category.actions[0].label, "Show");
  EXPECT_TRUE(category.customDismiss);
  EXPECT_EQ(request.content.userInfo.get<std::string>("surface"), pane->id.string());
  EXPECT_EQ(request.content.userInfo.get<bool>("requireFocus"), true);
  // The pane remembers the identifier, which is how it can later take the notification down or
  // recognise a response to it.
  EXPECT_EQ(pane->notificationIdentifiers, std::set<std::string>{request.identifier});
}

// Three separate reasons for silence, each set up so that the others do not apply. The action is
// answered as handled in each case, and the server must have received nothing by the end.
TEST_F(DesktopNotices, AProgramsNotificationIsNotSentOverItsFocusedPaneNorOutsideAWindowNorForBadText) {
  start("");
  nimbrel_action_u payload{};
  payload.desktop_notification = {"Done", "hello"};
  focus(true, true);
  EXPECT_TRUE(send(NIMBREL_ACTION_DESKTOP_NOTIFICATION, payload));
  // The window is no longer key, so the missing window is what stops this one.
  focus(true, false);
  port->inWindow = false;
  EXPECT_TRUE(send(NIMBREL_ACTION_DESKTOP_NOTIFICATION, payload));
  port->inWindow = true;
  // The byte 0xC3 opens a two-byte UTF-8 sequence and nothing follows it, so utf8Text gives no
  // value and the handler drops the notification despite its good title.
  payload.desktop_notification = {"Done", "\xc3"};
  EXPECT_TRUE(send(NIMBREL_ACTION_DESKTOP_NOTIFICATION, payload));
  EXPECT_TRUE(notifications.added.empty());
}

TEST_F(DesktopNotices, WithoutAServerTheFailureIsLoggedAndNothingIsPending) {
  start("");
  focus(false, false);
  // Makes the fake server refuse the request with the error D-Bus gives when nobody owns the
  // service's name.
  notifications.failure = "org.freedesktop.DBus.Error.ServiceUnknown";
  LogCapture log;
  nimbrel_action_u payload{};
  payload.desktop_notification = {"Done", "hello"};
  EXPECT_TRUE(send(NIMBREL_ACTION_DESKTOP_NOTIFICATION, payload));
  ASSERT_EQ(log.entries().size(), 1u);
  EXPECT_EQ(log.entries()[0].message,
            "Error while requesting notification authorization: org.freedesktop.DBus.Error.ServiceUnknown");
  // An identifier kept after a failed delivery would stand for a notification that was never
  // shown.
  EXPECT_TRUE(pane->notificationIdentifiers.empty());
}

TEST_F(DesktopNotices, ANotificationDeliveredOverTheFocusedPaneGoesAfterThreeSecondsAndAnotherStays) {
  start(
      "notify-on-command-finish = always\nnotify-on-command-finish-action = no-bell,notify\n"
      "notify-on-command-finish-after = 0\n");
  // A finished command does not require the focus to be elsewhere, so it is delivered even over
  // its focused pane; the threshold of 0 lets a command of 1 s qualify.
  focus(true, true);
  EXPECT_TRUE(finish(0, 1s));
  // The second is delivered with the pane unfocused, so no removal is scheduled for it.
  focus(false, false);
  EXPECT_TRUE(finish(0, 1s));
  ASSERT_EQ(notifications.added.size(), 2u);
  // The two steps pin the delay to exactly 3000 ms: nothing is removed at 2999 ms, and the first
  // notification goes one millisecond later.
  queue.advance(2999ms);
  EXPECT_TRUE(notifications.removed.empty());
  queue.advance(1ms);
  EXPECT_EQ(notifications.removed, std::vector<std::string>{notifications.added[0].identifier});
  EXPECT_EQ(pane->notificationIdentifiers, std::set<std::string>{notifications.added[1].identifier});
}

TEST_F(DesktopNotices, GainingTheFocusTakesThePanesNotificationsDown) {
  start("");
  focus(false, false);
  EXPECT_TRUE(notify());
  EXPECT_TRUE(notify());
  // Calls the pane's own focus handler, since setting the flag through focus() would not run the
  // removal.
  pane->focusDidChange(true);
  EXPECT_EQ(notifications.removed.size(), 2u);
  EXPECT_TRUE(pane->notificationIdentifiers.empty());
}

TEST_F(DesktopNotices, AClosedPaneTakesItsDeliveredNotificationsDown) {
  start("");
  focus(false, false);
  EXPECT_TRUE(notify());
  EXPECT_TRUE(notify());
  ASSERT_EQ(notifications.added.size(), 2u);
  EXPECT_TRUE(notifications.removed.empty());
  // The list shares ownership of the pane, so it has to let go as well before the reset below can
  // destroy it. The queue is not run afterwards: the removal has to happen as the pane goes.
  shown.panes.clear();
  pane.reset();
  // The order is left open because the pane keeps its identifiers in a sorted set, and theirs need
  // not match the order of delivery.
  EXPECT_THAT(notifications.removed, ::testing::UnorderedElementsAre(notifications.added[0].identifier,
                                                                     notifications.added[1].identifier));
}

TEST_F(DesktopNotices, AClickOnAPendingNotificationBringsItsPaneForwardOnceAndADismissalForgetsIt) {
  start("");
  // Connects the fake server's responses to the real handler, with the list of shown panes as the
  // delegate that finds the pane.
  const Connection following = notifications.responses.connect(
      [this](const NotificationResponse& response) { handleUserNotification(response, &shown); });
  focus(false, false);
  EXPECT_TRUE(notify());
  EXPECT_TRUE(notify());
  ASSERT_EQ(notifications.added.size(), 2u);
  const std::string first = notifications.added[0].identifier;
  const std::string second = notifications.added[1].identifier;
  // An unknown button does nothing and leaves the notification pending, so the click that follows
  // still works.
  notifications.respond(first, "com.tobrennik.nimbrel.userNotification.Other");
  EXPECT_EQ(window.broughtForward, 0);
  // Clicking the notification itself brings the window forward and uses up the identifier. The
  // "Show" response after it finds nothing pending, so the count stays at 1.
  notifications.respond(first, "default");
  notifications.respond(first, "com.tobrennik.nimbrel.userNotification.Show");
  EXPECT_EQ(window.broughtForward, 1);
  // Gives the queue time for the focus request; exactly one is expected, although two responses
  // named the notification.
  queue.advance(100ms);
  EXPECT_EQ(port->focusRequests, 1);
  // A dismissal forgets the identifier without bringing the window forward, and a late "Show" for
  // it is then ignored.
  notifications.respond(second, "dismiss");
  EXPECT_TRUE(pane->notificationIdentifiers.empty());
  notifications.respond(second, "com.tobrennik.nimbrel.userNotification.Show");
  EXPECT_EQ(window.broughtForward, 1);
}

// A pane that posted, once no window shows it, is neither presented nor
// brought forward by a click.
TEST_F(DesktopNotices, APaneTheDelegateDoesNotFindIsNeitherPresentedNorAnswered) {
  start("");
  focus(false, false);
  EXPECT_TRUE(notify());
  ASSERT_EQ(notifications.added.size(), 1u);
  const NotificationRequest& request = notifications.added[0];
  EXPECT_TRUE(shouldPresentNotification(request.content.userInfo, &shown));
  // Only the delegate loses the pane; the fixture still owns it, so the refusals below come from
  // the failed lookup and not from a destroyed pane.
  shown.panes.clear();
  EXPECT_FALSE(shouldPresentNotification(request.content.userInfo, &shown));
  handleUserNotification({"default", request}, &shown);
  EXPECT_EQ(window.broughtForward, 0);
  // The response never reached the pane, so its identifier is still pending.
  EXPECT_EQ(pane->notificationIdentifiers, std::set<std::string>{request.identifier});
}

// Goes through the ways a lookup can fail: no surface entry, text that is no UUID, a well-formed
// UUID no pane has, and no delegate at all.
TEST(NotificationPresentation, AnUnknownPaneOrAnIdentifierThatIsNoUUIDIsNotPresented) {
  const ShownPanes none;
  UserInfo info;
  EXPECT_FALSE(shouldPresentNotification(info, &none));
  info.set("surface", std::string("not a uuid"));
  EXPECT_FALSE(shouldPresentNotification(info, &none));
  info.set("surface", UUID().string());
  EXPECT_FALSE(shouldPresentNotification(info, &none));
  EXPECT_FALSE(shouldPresentNotification(info, nullptr));
}

}  // namespace
}  // namespace vorlix
