/*
 * Runs the service against a fake notification server, each on its own connection to a private
 * bus, and checks both directions: what reaches the server's notified and closed lists, and which
 * answers come out of responses. The calls are asynchronous, so the tests wait with
 * QTest::qWaitFor, which keeps the event loop turning. added waits for each request's reply, which
 * makes the ids the server hands out predictable.
 */
#include "ui/platform/QtUserNotifications.h"

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <optional>
#include <string>
#include <vector>

#include "base/testing/LogCapture.h"
#include "ui/platform/testing/FakeNotificationServer.h"
#include "ui/platform/testing/PrivateSessionBus.h"

namespace {

using vorlix::NotificationCategory;
using vorlix::NotificationRequest;
using vorlix::NotificationResponse;
using vorlix::testing::LogCapture;
using vorlix::ui::QtUserNotifications;
using vorlix::ui::testing::FakeNotificationServer;
using vorlix::ui::testing::PrivateSessionBus;

// A limit rather than a pause: qWaitFor returns as soon as its condition holds.
constexpr int wait_ms = 5000;

// The last flag makes the category answer dismissals, which silent below does not. The angle
// brackets in the second label show whether labels get escaped.
const NotificationCategory answered{"answered", {{"show", "Show", true}, {"later", "Later <soon>", false}}, true};
const NotificationCategory silent{"silent", {}, false};

NotificationRequest request(std::string identifier, std::string title, std::string category = "answered") {
  NotificationRequest made{std::move(identifier), {}};
  made.content.title = std::move(title);
  made.content.body = "body";
  made.content.category = std::move(category);
  made.content.defaultSound = true;
  // Read back in Answers, to show that a response carries the request's own data and not just its
  // identifier.
  made.content.userInfo.set("vorlix.kind", std::string("test"));
  return made;
}

// Adds the request and waits for the server's answer: the error, or none.
std::optional<std::string> added(QtUserNotifications& notifications, NotificationRequest made) {
  bool done = false;
  std::optional<std::string> error;
  notifications.add(std::move(made), [&](std::optional<std::string> got) {
    error = std::move(got);
    done = true;
  });
  // The expectation matters: after a timeout error is still empty, which alone would look like
  // success.
  EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, wait_ms));
  return error;
}

// Records each response as action, identifier and kind, such as "show a test", with "?" if the
// user info got lost. got is declared before following so that it exists before the connection can
// append to it. The lambda holds this, so an Answers must stay where it was made.
struct Answers {
  explicit Answers(QtUserNotifications& notifications)
      : following(notifications.responses.connect([this](const NotificationResponse& response) {
          got.push_back(response.actionIdentifier + " " + response.request.identifier + " " +
                        response.request.content.userInfo.get<std::string>("vorlix.kind").value_or("?"));
        })) {}
  std::vector<std::string> got;
  vorlix::Connection following;
};

TEST(QtUserNotifications, RequestsAreShownReplacedAndClosedAndTheUsersAnswersComeBack) {
  PrivateSessionBus bus;
  ASSERT_TRUE(bus.running());
  FakeNotificationServer server(bus.connect(QStringLiteral("server")));
  QtUserNotifications notifications(bus.connect(QStringLiteral("application")));
  notifications.setCategories({answered, silent});
  EXPECT_EQ(notifications.settings().authorization, vorlix::NotificationAuthorization::authorized);
  Answers answers(notifications);

  // The server numbers new notifications from 1: a gets 1, b 2, c 3 and d 4, while the second a
  // takes over 1 and uses up no number. The ids further down rest on this order.
  EXPECT_EQ(added(notifications, request("a", "first")), std::nullopt);
  NotificationRequest second = request("b", "second");
  second.content.subtitle = "build";
  second.content.defaultSound = false;
  EXPECT_EQ(added(notifications, second), std::nullopt);
  EXPECT_EQ(added(notifications, request("a", "first again")), std::nullopt);
  EXPECT_EQ(added(notifications, request("c", "quiet", "silent")), std::nullopt);
  EXPECT_EQ(added(notifications, request("d", "unregistered", "other")), std::nullopt);
  ASSERT_EQ(server.notified.size(), 5u);
  // Five requests, one question: the capabilities are kept for as long as the server stays.
  EXPECT_EQ(server.capabilityQuestions, 1);
  const auto& first = server.notified[0];
  EXPECT_EQ(first.appName, "VORLIX");
  EXPECT_EQ(first.appIcon, "vorlix");
  EXPECT_EQ(first.expireTimeout, -1);
  EXPECT_EQ(first.replacesId, 0u);
  // The second a names the id of the first; the 0 above asked for a new notification.
  EXPECT_EQ(server.notified[2].replacesId, 1u);
  EXPECT_EQ(first.summary, "first");
  EXPECT_EQ(first.body, "body");
  EXPECT_EQ(server.notified[1].body, "build\nbody");
  // The server lists no markup: the label goes as it is.
  EXPECT_EQ(first.actions, (std::vector<std::string>{"default", "", "show", "Show", "later", "Later <soon>"}));
  // A category without actions and one never registered both leave just the default action.
  EXPECT_EQ(server.notified[3].actions, (std::vector<std::string>{"default", ""}));
  EXPECT_EQ(server.notified[4].actions, (std::vector<std::string>{"default", ""}));
  EXPECT_EQ(first.hints.at("category"), "answered");
  EXPECT_EQ(first.hints.at("desktop-entry"), "vorlix");
  EXPECT_EQ(first.hints.at("sound-name"), "message-new-instant");
  EXPECT_FALSE(first.hints.contains("suppress-sound"));
  EXPECT_EQ(server.notified[1].hints.at("suppress-sound"), "true");
  EXPECT_FALSE(server.notified[1].hints.contains("sound-name"));

  // An action does not take the notification out of the list, so the second one on the same id is
  // answered too.
  server.invokeAction(1, QStringLiteral("show"));
  server.invokeAction(1, QStringLiteral("default"));
  // Closed by the user, then by the server's expiry, then one never shown,
  // then by the user where the category does not answer dismissals.
  server.close(2, 2);
  server.close(1, 1);
  server.close(9, 2);
  server.close(3, 2);
  // Notification 1 has expired by now, so this must add no further answer.
  server.invokeAction(1, QStringLiteral("default"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return answers.got.size() >= 3; }, wait_ms));
  // Leaves time for surplus answers to arrive after the third, so that the comparison would catch
  // them.
  QTest::qWait(100);
  EXPECT_EQ(answers.got, (std::vector<std::string>{"show a test", "default a test", "dismiss b test"}));

  EXPECT_EQ(added(notifications, request("e", "fifth")), std::nullopt);
  // The unknown identifier must reach the server in no form: the only close expected is that of e,
  // which got id 5.
  notifications.removeDelivered({"e", "unknown"});
  ASSERT_TRUE(QTest::qWaitFor([&] { return !server.closed.empty(); }, wait_ms));
  EXPECT_EQ(server.closed, std::vector<uint>{5});
  // What is still shown: the unregistered category's.
  notifications.removeAllDelivered();
  EXPECT_TRUE(QTest::qWaitFor([&] { return server.closed.size() == 2; }, wait_ms));
  EXPECT_EQ(server.closed, (std::vector<uint>{5, 4}));
}

TEST(QtUserNotifications, AMarkupServerGetsEscapedTextAndAServerWithoutButtonsGetsNone) {
  PrivateSessionBus bus;
  ASSERT_TRUE(bus.running());
  FakeNotificationServer server(bus.connect(QStringLiteral("server")));
  // Set before the service is made, as it asks only once per server.
  server.capabilities = {"body", "body-markup"};
  QtUserNotifications notifications(bus.connect(QStringLiteral("application")));
  notifications.setCategories({answered});
  NotificationRequest made = request("a", "a <b> & c");
  made.content.subtitle = "x<y";
  made.content.body = "if a && b then <done>";
  EXPECT_EQ(added(notifications, made), std::nullopt);
  ASSERT_EQ(server.notified.size(), 1u);
  // Only the body is escaped; the title goes out as written.
  EXPECT_EQ(server.notified[0].summary, "a <b> & c");
  EXPECT_EQ(server.notified[0].body, "x&lt;y\nif a &amp;&amp; b then &lt;done&gt;");
  // Without the actions capability not even the default action is sent.
  EXPECT_TRUE(server.notified[0].actions.empty());
}

TEST(QtUserNotifications, WithoutAServerTheRequestIsDroppedWithOneLogLineUntilAServerAppears) {
  PrivateSessionBus bus;
  ASSERT_TRUE(bus.running());
  LogCapture log;
  QtUserNotifications notifications(bus.connect(QStringLiteral("application")));
  EXPECT_EQ(notifications.settings().authorization, vorlix::NotificationAuthorization::denied);
  // With no server the completion runs inside add itself, with the reason as its error.
  EXPECT_EQ(added(notifications, request("a", "first")), "no notification server");
  EXPECT_EQ(added(notifications, request("b", "second")), "no notification server");
  int lines = 0;
  for (const auto& entry : log.entries()) {
    lines += entry.message == "desktop notifications unavailable: no notification server";
  }
  // Both requests were refused, yet only the first was logged.
  EXPECT_EQ(lines, 1);

  FakeNotificationServer server(bus.connect(QStringLiteral("server")));
  // The service learns of the server through the bus, so a request made before that would still be
  // refused.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return notifications.settings().authorization == vorlix::NotificationAuthorization::authorized; },
      wait_ms));
  EXPECT_EQ(added(notifications, request("c", "third")), std::nullopt);
  // The two dropped requests are not sent after all once a server is there.
  ASSERT_EQ(server.notified.size(), 1u);
  EXPECT_EQ(server.notified[0].summary, "third");
}

}  // namespace
