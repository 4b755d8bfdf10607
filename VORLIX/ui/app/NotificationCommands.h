#pragma once

// The application's own notifications over the test control:
// "post-notification" {title, body, category, kind, surfaceId, projectId,
// extra: {key: text}, playSound, bypassQuietHours} posts one through the
// notification center; "set-quiet-hours" {startMinutes, endMinutes,
// enabled} sets the quiet hours; "state" gains "notifications"
// {mutedSinceLaunch, queued, applicationActive, serverAvailable,
// delivered: [{identifier, title, category}]}.

namespace vorlix {
class AppDelegate;
}

namespace vorlix::ui {

class QtUserNotifications;

// Once, before the test control answers; both outlive the control.
void addNotificationCommands(AppDelegate& delegate, const QtUserNotifications& notifications);

}  // namespace vorlix::ui
