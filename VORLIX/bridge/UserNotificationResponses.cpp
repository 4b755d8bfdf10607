/*
 * Decides whether a pane's notification is shown and carries out the user's answer to it. Both
 * start from the notification's user info, which leads through a UUID text to a live pane. The
 * pane's notification identifiers mark which ones are still pending, and an answer takes its own
 * identifier out.
 */
#include "bridge/UserNotificationResponses.h"

#include <optional>
#include <string>

#include "base/MainQueue.h"
#include "base/UUID.h"
#include "bridge/FocusHandOver.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/WindowContext.h"

namespace vorlix {
namespace {

// How long the window gets to come forward before its pane takes the focus.
constexpr double notification_focus_delay = 0.05;

std::shared_ptr<SurfaceViewModel> paneOf(const UserInfo& userInfo, const App::Delegate* panes) {
  const std::optional<std::string> text = userInfo.get<std::string>(UserNotificationKeys::surface);
  const std::optional<UUID> id = text ? UUID::fromString(*text) : std::nullopt;
  // Missing text, text that is no UUID and a missing delegate all end the same way, without a
  // pane.
  if (!id || panes == nullptr) return nullptr;
  return panes->findSurface(*id);
}

}  // namespace

NotificationCategory coreNotificationCategory() {
  return {std::string(UserNotificationKeys::category), {{std::string(UserNotificationKeys::showAction), "Show", true}},
          true};
}

bool shouldPresentNotification(const SurfaceViewModel& pane, bool requireFocus) {
  if (pane.focusPort == nullptr || !pane.focusPort->hasWindow()) return false;
  if (!requireFocus) return true;
  return !(pane.windowContext->isKeyWindow() && pane.focused);
}

bool shouldPresentNotification(const UserInfo& userInfo, const App::Delegate* panes) {
  const std::shared_ptr<SurfaceViewModel> pane = paneOf(userInfo, panes);
  if (pane == nullptr) return false;
  return shouldPresentNotification(*pane, userInfo.get<bool>(UserNotificationKeys::requireFocus).value_or(true));
}

void handleUserNotification(const NotificationResponse& response, const App::Delegate* panes) {
  const std::shared_ptr<SurfaceViewModel> pane = paneOf(response.request.content.userInfo, panes);
  if (pane == nullptr) return;
  const std::string_view action = response.actionIdentifier;
  if (action == dismissNotificationAction) {
    pane->notificationIdentifiers.erase(response.request.identifier);
    return;
  }
  if (action != defaultNotificationAction && action != UserNotificationKeys::showAction) return;
  // Erasing is also the test: 0 means the identifier was not pending, so a second answer to the
  // same notification does not raise the window again.
  if (pane->notificationIdentifiers.erase(response.request.identifier) == 0) return;
  pane->windowContext->makeKeyAndOrderFront();
  // Posted so that the focus moves after this call has returned. The weak pointer lets the pane go
  // away in the meantime; then nothing is focused.
  MainQueue::shared().post([weak = std::weak_ptr(pane)] {
    if (std::shared_ptr<SurfaceViewModel> later = weak.lock()) {
      focusSurfaceView(std::move(later), nullptr, notification_focus_delay);
    }
  });
}

}  // namespace vorlix
