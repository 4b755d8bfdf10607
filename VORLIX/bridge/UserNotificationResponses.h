#pragma once

// The application's side of its desktop notifications: whether one is
// shown at all, and what the user's answer to one does. A notification
// names its pane by the UUID text under "surface"; the pane is found
// through the app's delegate, among the panes the windows show. Main thread.

#include <memory>
#include <string_view>

#include "base/UserInfo.h"
#include "bridge/App.h"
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

// False for a pane outside a window; true when its notification does not
// require focus; else false only while the pane is focused in the key
// window.
bool shouldPresentNotification(const SurfaceViewModel& pane, bool requireFocus);
// The same for the pane the notification names ("requireFocus" absent
// counts as true); false when `panes` finds none.
bool shouldPresentNotification(const UserInfo& userInfo, const App::Delegate* panes);

// A click or "Show" on a pending notification brings its pane forward
// and focuses it; a dismissal only forgets it. Nothing when `panes` does
// not find the pane.
void handleUserNotification(const NotificationResponse& response, const App::Delegate* panes);

}  // namespace vorlix
