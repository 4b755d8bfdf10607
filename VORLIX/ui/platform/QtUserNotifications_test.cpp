#include "ui/platform/QtUserNotifications.h"

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <optional>
#include <string>
#include <vector>

#include "ui/platform/testing/FakeNotificationServer.h"
#include "ui/platform/testing/PrivateSessionBus.h"

namespace {

using vorlix::NotificationRequest;
using vorlix::NotificationResponse;
using vorlix::ui::QtUserNotifications;
using vorlix::ui::testing::FakeNotificationServer;
using vorlix::ui::testing::PrivateSessionBus;

constexpr int wait_ms = 5000;

NotificationRequest request(std::string identifier, std::string title) {
  NotificationRequest made{std::move(identifier), {}};
  made.content.title = std::move(title);
  made.content.body = "body";
  made.content.category = "com.example.category";
  made.content.actions = {{"default", ""}, {"show", "Show"}};
  made.content.defaultSound = true;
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
  EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, wait_ms));
  return error;
}

TEST(QtUserNotifications, RequestsAreShownReplacedAndClosedAndTheUsersAnswersComeBack) {
  PrivateSessionBus bus;
  ASSERT_TRUE(bus.running());
  FakeNotificationServer server(bus.connect(QStringLiteral("server")));
  QtUserNotifications notifications(bus.connect(QStringLiteral("application")));
  std::vector<std::string> answers;
  const vorlix::Connection following = notifications.responses.connect([&](const NotificationResponse& response) {
    answers.push_back(response.actionIdentifier + " " + response.request.identifier);
  });

  EXPECT_EQ(added(notifications, request("a", "first")), std::nullopt);
  EXPECT_EQ(added(notifications, request("b", "second")), std::nullopt);
  EXPECT_EQ(added(notifications, request("a", "first again")), std::nullopt);
  ASSERT_EQ(server.notified.size(), 3u);
  EXPECT_EQ(server.notified[0].replacesId, 0u);
  EXPECT_EQ(server.notified[2].replacesId, 1u);
  EXPECT_EQ(server.notified[0].summary, "first");
  EXPECT_EQ(server.notified[0].body, "body");
  EXPECT_EQ(server.notified[0].actions, (std::vector<std::string>{"default", "", "show", "Show"}));
  EXPECT_EQ(server.notified[0].hints.at("category"), "com.example.category");
  EXPECT_TRUE(server.notified[0].hints.contains("sound-name"));

  server.invokeAction(1, QStringLiteral("show"));
  // Closed by the user, then by the server's expiry, then one never shown.
  server.close(2, 2);
  server.close(1, 1);
  server.close(9, 2);
  server.invokeAction(1, QStringLiteral("default"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return answers.size() >= 2; }, wait_ms));
  QTest::qWait(100);
  EXPECT_EQ(answers, (std::vector<std::string>{"show a", "dismiss b"}));

  EXPECT_EQ(added(notifications, request("c", "third")), std::nullopt);
  notifications.removeDelivered({"c", "unknown"});
  ASSERT_TRUE(QTest::qWaitFor([&] { return !server.closed.empty(); }, wait_ms));
  EXPECT_EQ(server.closed, std::vector<uint>{3});
}

TEST(QtUserNotifications, WithoutAServerTheRequestFailsWithTheBussError) {
  PrivateSessionBus bus;
  ASSERT_TRUE(bus.running());
  QtUserNotifications notifications(bus.connect(QStringLiteral("application")));
  const std::optional<std::string> error = added(notifications, request("a", "first"));
  ASSERT_TRUE(error.has_value());
  EXPECT_TRUE(error->starts_with("org.freedesktop.DBus.Error.ServiceUnknown")) << *error;
}

}  // namespace
