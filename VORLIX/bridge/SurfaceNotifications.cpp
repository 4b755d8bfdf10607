// A pane's desktop notifications: submitting one, taking one delivered
// while the pane had the focus down again, and taking all down on focus.

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/Logger.h"
#include "base/MainQueue.h"
#include "base/MainThread.h"
#include "base/UUID.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/UserNotificationResponses.h"
#include "platform/UserNotifications.h"

namespace vorlix {
namespace {

constexpr Logger notificationLog{"nimbrel"};

// A notification raised while the user looks at its pane leaves the
// notification list after this long.
constexpr std::chrono::seconds focused_notification_lifetime{3};

// The server has no subtitle: the pane's title leads the body.
std::string bodyWithPaneTitle(const std::string& paneTitle, std::string body) {
  return paneTitle.empty() ? std::move(body) : paneTitle + "\n" + body;
}

}  // namespace

void SurfaceViewModel::postUserNotification(std::string title, std::string body, bool requireFocus) {
  assertMainThread("SurfaceViewModel::postUserNotification");
  UserNotifications* const notifications = UserNotifications::installed();
  if (notifications == nullptr) return;
  NotificationRequest request{UUID().string(), {}};
  NotificationContent& content = request.content;
  content.title = std::move(title);
  content.body = bodyWithPaneTitle(titleState.title.get(), std::move(body));
  content.category = UserNotificationKeys::category;
  content.defaultSound = true;
  content.userInfo.set(std::string(UserNotificationKeys::surface), id.string());
  content.userInfo.set(std::string(UserNotificationKeys::requireFocus), requireFocus);
  // The server has no hook to ask while the application is in front, so
  // what it would not present is not sent.
  if (!shouldPresentNotification(*this, requireFocus)) return;
  std::string identifier = request.identifier;
  notifications->add(std::move(request), [weak = weak_from_this(), identifier = std::move(identifier)](
                                             std::optional<std::string> error) {
    if (error) return notificationLog.error("Error while requesting notification authorization: {}", *error);
    const std::shared_ptr<SurfaceViewModel> pane = weak.lock();
    if (pane == nullptr) return;
    pane->notificationIdentifiers.insert(identifier);
    if (!pane->focused) return;
    MainQueue::shared().postAfter(focused_notification_lifetime, [weak, identifier] {
      if (const std::shared_ptr<SurfaceViewModel> later = weak.lock()) later->notificationIdentifiers.erase(identifier);
      if (UserNotifications* const service = UserNotifications::installed()) service->removeDelivered({identifier});
    });
  });
}

void SurfaceViewModel::removeDeliveredNotifications() {
  if (notificationIdentifiers.empty()) return;
  if (UserNotifications* const notifications = UserNotifications::installed()) {
    notifications->removeDelivered({notificationIdentifiers.begin(), notificationIdentifiers.end()});
  }
  notificationIdentifiers.clear();
}

}  // namespace vorlix
