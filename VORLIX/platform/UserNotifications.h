#pragma once

// The application's one desktop-notification service, in the shape of a
// request and its responses: a request carries an identifier of the
// application's, its content and a category; delivered requests are removed
// by identifier; the user's answer to one comes back as a response with the
// action they chose. Completions and responses arrive on the main thread.
// The GUI installs its backend while it lives, tests a fake.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Signal.h"
#include "base/UserInfo.h"

namespace vorlix {

// The action a click on the notification itself stands for, and the one of
// a notification the user dismissed.
inline constexpr std::string_view defaultNotificationAction = "default";
inline constexpr std::string_view dismissNotificationAction = "dismiss";

struct NotificationAction {
  std::string identifier;
  std::string label;
};

struct NotificationContent {
  std::string title;
  std::string body;
  std::string category;
  // Buttons, the default action among them.
  std::vector<NotificationAction> actions;
  bool defaultSound = false;
  // Travels with the request to its responses; not shown.
  UserInfo userInfo;
};

struct NotificationRequest {
  std::string identifier;
  NotificationContent content;
};

struct NotificationResponse {
  std::string actionIdentifier;
  NotificationRequest request;
};

class UserNotifications {
 public:
  virtual ~UserNotifications() = default;
  UserNotifications(const UserNotifications&) = delete;
  UserNotifications& operator=(const UserNotifications&) = delete;

  // Shows the request at once; the completion gets the error, none when
  // it was delivered.
  using Completion = std::function<void(std::optional<std::string> error)>;
  virtual void add(NotificationRequest request, Completion completion) = 0;
  // Takes delivered requests down; identifiers it does not know do nothing.
  virtual void removeDelivered(const std::vector<std::string>& identifiers) = 0;

  Signal<const NotificationResponse&> responses;

  // The installed service or null, and installing one or none.
  static UserNotifications* installed();
  static void install(UserNotifications* notifications);

 protected:
  UserNotifications() = default;
};

}  // namespace vorlix
