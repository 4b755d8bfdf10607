/*
 * A drag is published here first and then handed to the controller, whose end notification empties
 * both values through the same clear() callers can use.
 */
#include "terminal/sidebar/TabDragState.h"

#include "terminal/sidebar/TabDragController.h"

namespace vorlix {

TabDragState::TabDragState(NotificationCenter& center) : subscriptions_(center) {
  subscriptions_.observe(TabDragController::didEnd, nullptr, [this](const Notification&) { clear(); });
}

bool TabDragState::beginDrag(std::optional<WindowId> page, TabDragController& controller) {
  if (!page) return false;
  // Published before the controller starts, so the dragged tab is already set when its drag
  // begins.
  dragId.set(page);
  controller.beginDrag(*page);
  return true;
}

void TabDragState::clear() {
  dragId.set(std::nullopt);
  dropIndex.set(std::nullopt);
}

}  // namespace vorlix
