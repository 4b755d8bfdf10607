// The delegate's part in desktop notifications: the center it makes, the
// previous run's report at launch, the categories and permission of the
// deferred start, where the user's answers go, and taking every
// notification down at termination.

#include <vector>

#include "agent/mcp/AgentMCPApprovalPrompter.h"
#include "bridge/UserNotificationResponses.h"
#include "platform/UserNotifications.h"
#include "shell/AppDelegate.h"
#include "shell/PreviousRunReport.h"

namespace vorlix {

void AppDelegate::bindNotificationSteps() {
  notification_center_ = std::make_unique<VORLIXNotificationCenter>(defaults_, nimbrel->queue());
  VORLIXNotificationCenter::install(notification_center_.get());
  launch_.bind("previous-run report", [this] {
    reportPreviousAbnormalExits(standardPreviousRunServices(crash_sentinel_), nimbrel->queue());
  });
  // The desktop asks no permission: the question is only remembered.
  launch_.bind("notification permission", [this] { notification_center_->permissionRequested = true; });
  launch_.bind("notification categories", [] {
    UserNotifications* const service = UserNotifications::installed();
    if (service == nullptr) return;
    std::vector<NotificationCategory> categories = VORLIXNotificationCenter::notificationCategories();
    for (NotificationCategory& category : AgentMCPApprovalPrompter::shared().notificationCategories()) {
      categories.push_back(std::move(category));
    }
    categories.push_back(coreNotificationCategory());
    service->setCategories(std::move(categories));
  });
  if (UserNotifications* const service = UserNotifications::installed()) {
    notification_responses_ = service->responses.connect(
        [this](const NotificationResponse& response) { userNotificationCenterDidReceive(response); });
  }
  // No button of a quit application is left on screen.
  termination_.bind(termination::deliveredNotifications, [] {
    if (UserNotifications* const service = UserNotifications::installed()) service->removeAllDelivered();
  });
}

bool AppDelegate::routeNotificationResponse(const NotificationResponse& response) {
  if (AgentMCPApprovalPrompter::shared().handleNotificationResponse(response)) return true;
  return notification_center_->handleResponse(response);
}

void AppDelegate::userNotificationCenterDidReceive(const NotificationResponse& response,
                                                   const std::function<void()>& completion) {
  if (!routeNotificationResponse(response)) handleUserNotification(response, this);
  if (completion) completion();
}

}  // namespace vorlix
