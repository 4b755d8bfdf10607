/*
 * Holds one plain pointer that both functions touch after asserting the main thread, hence no
 * lock; replacing it deletes nothing, so ownership stays outside.
 */
#include "platform/UserNotifications.h"

#include "base/MainThread.h"

namespace vorlix {
namespace {

UserNotifications* installed_notifications = nullptr;

}  // namespace

UserNotifications* UserNotifications::installed() {
  assertMainThread("UserNotifications::installed");
  return installed_notifications;
}

void UserNotifications::install(UserNotifications* notifications) {
  assertMainThread("UserNotifications::install");
  installed_notifications = notifications;
}

}  // namespace vorlix
