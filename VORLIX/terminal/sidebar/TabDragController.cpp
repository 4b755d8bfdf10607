/*
 * Holds the dragged page's id and the monitor flag. beginDrag sets both, leftMouseUp queues
 * endDrag, and endDrag clears both. Drop targets ask isDragInHost, which looks the page's group up
 * at each call.
 */
#include "terminal/sidebar/TabDragController.h"

#include "base/MainQueue.h"
#include "base/MainThread.h"

namespace vorlix {

TabDragController::TabDragController(NotificationCenter& center) : center_(center) {}

TabDragController& TabDragController::shared() {
  static TabDragController controller;
  return controller;
}

void TabDragController::beginDrag(WindowId window) {
  assertMainThread("TabDragController::beginDrag");
  dragging_ = window;
  end_monitor_ = true;
}

void TabDragController::leftMouseUp() {
  if (!end_monitor_) return;
  MainQueue::shared().post([weak = std::weak_ptr(self_)] {
    if (const auto controller = weak.lock()) controller->endDrag();
  });
}

void TabDragController::endDrag() {
  end_monitor_ = false;
  dragging_.reset();
  // Posted last, so observers already find no page and no monitor.
  center_.post(didEnd);
}

bool TabDragController::isDragInHost(const HostTabGroup& hostTabGroup) const {
  const TabGroup* const host = hostTabGroup ? hostTabGroup() : nullptr;
  if (host == nullptr || !dragging_) return false;
  const TabGroup* const group = TabGroup::of(*dragging_);
  return group != nullptr && group == host;
}

}  // namespace vorlix
