#pragma once

// The application's side of its desktop notifications: whether one is
// shown at all, and what the user's answer to one does. A notification
// names its pane by the UUID text under "surface"; panes that raised one
// are found here while they live. Main thread.

#include <memory>
#include <string_view>

#include "base/Signal.h"
#include "base/UserInfo.h"
#include "platform/UserNotifications.h"

namespace vorlix {

class SurfaceViewModel;

namespace UserNotificationKeys {
inline constexpr std::string_view surface = "surface";
inline constexpr std::string_view requireFocus = "requireFocus";
inline constexpr std::string_view category = "com.tobrennik.nimbrel.userNotification";
inline constexpr std::string_view showAction = "com.tobrennik.nimbrel.userNotification.Show";
}  // namespace UserNotificationKeys

// The category of the panes' notifications: a "Show" button, and
// dismissals answered so that a dismissed one is forgotten.
NotificationCategory coreNotificationCategory();

// The pane can be found by the notifications it raises.
void rememberNotifyingPane(const std::shared_ptr<SurfaceViewModel>& pane);

// False for an unknown pane or one outside a window; true when
// "requireFocus" is false; else false only while the pane is focused in
// the key window.
bool shouldPresentNotification(const UserInfo& userInfo);

// A click or "Show" on a pending notification brings its pane forward
// and focuses it; a dismissal only forgets it.
void handleUserNotification(const NotificationResponse& response);

// Hands the service's responses to handleUserNotification while the
// connection lives.
Connection followUserNotificationResponses(UserNotifications& notifications);

}  // namespace vorlix
