#include "bridge/UserNotificationResponses.h"

#include <map>
#include <optional>
#include <string>

#include "base/MainThread.h"
#include "base/UUID.h"
#include "bridge/FocusHandOver.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/WindowContext.h"

namespace vorlix {
namespace {

// How long the window gets to come forward before its pane takes the focus.
constexpr double notification_focus_delay = 0.05;

// Weakly: a pane goes whether or not its notifications are still shown.
std::map<UUID, std::weak_ptr<SurfaceViewModel>>& notifyingPanes() {
  static std::map<UUID, std::weak_ptr<SurfaceViewModel>> panes;
  return panes;
}

std::shared_ptr<SurfaceViewModel> paneOf(const UserInfo& userInfo) {
  const std::optional<std::string> text = userInfo.get<std::string>(UserNotificationKeys::surface);
  const std::optional<UUID> id = text ? UUID::fromString(*text) : std::nullopt;
  if (!id) return nullptr;
  auto& panes = notifyingPanes();
  const auto found = panes.find(*id);
  if (found == panes.end()) return nullptr;
  std::shared_ptr<SurfaceViewModel> pane = found->second.lock();
  if (pane == nullptr) panes.erase(found);
  return pane;
}

}  // namespace

NotificationCategory coreNotificationCategory() {
  return {std::string(UserNotificationKeys::category), {{std::string(UserNotificationKeys::showAction), "Show", true}},
          true};
}

void rememberNotifyingPane(const std::shared_ptr<SurfaceViewModel>& pane) {
  assertMainThread("rememberNotifyingPane");
  notifyingPanes().insert_or_assign(pane->id, pane);
}

bool shouldPresentNotification(const UserInfo& userInfo) {
  const std::shared_ptr<SurfaceViewModel> pane = paneOf(userInfo);
  if (pane == nullptr || pane->focusPort == nullptr || !pane->focusPort->hasWindow()) return false;
  if (userInfo.get<bool>(UserNotificationKeys::requireFocus) == false) return true;
  return !(pane->windowContext->isKeyWindow() && pane->focused);
}

void handleUserNotification(const NotificationResponse& response) {
  const std::shared_ptr<SurfaceViewModel> pane = paneOf(response.request.content.userInfo);
  if (pane == nullptr) return;
  const std::string_view action = response.actionIdentifier;
  if (action == dismissNotificationAction) {
    pane->notificationIdentifiers.erase(response.request.identifier);
    return;
  }
  if (action != defaultNotificationAction && action != UserNotificationKeys::showAction) return;
  if (pane->notificationIdentifiers.erase(response.request.identifier) == 0) return;
  pane->windowContext->makeKeyAndOrderFront();
  MainQueue::shared().post([weak = std::weak_ptr(pane)] {
    if (std::shared_ptr<SurfaceViewModel> later = weak.lock()) {
      focusSurfaceView(std::move(later), nullptr, notification_focus_delay);
    }
  });
}

Connection followUserNotificationResponses(UserNotifications& notifications) {
  return notifications.responses.connect(handleUserNotification);
}

}  // namespace vorlix
