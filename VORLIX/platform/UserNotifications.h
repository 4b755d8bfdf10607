#pragma once

// The application's one desktop-notification service, in the shape of a
// request and its responses: a request carries an identifier of the
// application's, its content and a category; a registered category gives
// its notifications their buttons and whether a dismissal is answered;
// delivered requests are removed by identifier; the user's answer to one
// comes back as a response with the action they chose. Completions and
// responses arrive on the main thread. The GUI installs its backend while
// it lives, tests a fake.

#include <cstdint>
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
  // Choosing it brings the application to the front.
  bool foreground = false;
};

struct NotificationCategory {
  std::string identifier;
  // The buttons, after the click on the notification itself.
  std::vector<NotificationAction> actions;
  // The user's dismissal comes back as a response.
  bool customDismiss = false;
};

struct NotificationContent {
  std::string title;
  std::string subtitle;
  std::string body;
  std::string category;
  bool defaultSound = false;
  // Groups the notifications of one subject, and names the subject in a
  // group's summary, where the server can group.
  std::string threadIdentifier;
  std::string summaryArgument;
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

enum class NotificationAuthorization : std::uint8_t { authorized, denied };

struct NotificationSettings {
  NotificationAuthorization authorization = NotificationAuthorization::denied;
};

class UserNotifications {
 public:
  virtual ~UserNotifications() = default;
  UserNotifications(const UserNotifications&) = delete;
  UserNotifications& operator=(const UserNotifications&) = delete;

  // Shows the request at once; the completion gets the error, none when
  // it was delivered.
  using Completion = std::function<void(std::optional<std::string> error)>;
  virtual void add(NotificationRequest request, Completion completion = {}) = 0;
  // Takes delivered requests down; identifiers it does not know do nothing.
  virtual void removeDelivered(const std::vector<std::string>& identifiers) = 0;
  virtual void removeAllDelivered() = 0;
  // Replaces the registered categories.
  virtual void setCategories(std::vector<NotificationCategory> categories) = 0;
  virtual NotificationSettings settings() const = 0;

  Signal<const NotificationResponse&> responses;

  // The installed service or null, and installing one or none.
  static UserNotifications* installed();
  static void install(UserNotifications* notifications);

 protected:
  UserNotifications() = default;
};

}  // namespace vorlix
