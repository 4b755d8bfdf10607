/*
 * Decides the handle's geometry and visibility from the pane's published state, and runs a drag as
 * beginDrag, an optional escapePressed, then endDrag. The start of a drag publishes the pane's
 * identifier through the target given to publishDraggingTo, and its end withdraws it.
 */
#include "bridge/GrabHandleModel.h"

#include <algorithm>

#include "base/MainThread.h"
#include "base/NotificationCenter.h"
#include "bridge/FocusedSurface.h"
#include "bridge/SurfaceViewModel.h"

namespace vorlix {

GrabHandleModel::GrabHandleModel(std::shared_ptr<SurfaceViewModel> pane) : pane_(std::move(pane)) {}

GrabHandleModel::~GrabHandleModel() {
  // A handle destroyed in mid-drag would otherwise leave the pane marked as dragged.
  if (dragging.get()) publishDragging(false);
}

bool GrabHandleModel::glyphVisible(Size bounds) const {
  if (!pane_->cursorVisibilityState.cursorVisible.get()) return false;
  if (hovering.get() || dragging.get()) return true;
  const std::optional<Point>& pointer = pane_->mouseTracker.mouseLocationInSurface.get();
  if (!pointer || bounds.width <= 0 || bounds.height <= 0) return false;
  // The pane's coordinates grow downwards: the top strip starts at 0.
  const double zone = std::min(std::max(0.2 * bounds.height, 12.0), bounds.height);
  // The strip of a pane 300 high is 60, of one 40 high 12 rather than 8, and of one 8 high just 8.
  return pointer->x >= 0 && pointer->x < bounds.width && pointer->y >= 0 && pointer->y < zone;
}

bool GrabHandleModel::shown() const {
  const WindowContext& window = *pane_->windowContext;
  return !window.isFullScreen() || window.splitTreeIsSplit();
}

// In a pane 200 wide the handle starts at (200 - 80) / 2 = 60.
Rect GrabHandleModel::frame(Size bounds) { return {{(bounds.width - size.width) / 2, 0}, size}; }

Rect GrabHandleModel::dragImageFrame(Size snapshot, Point pointer) {
  const Size shrunk{0.2 * snapshot.width, 0.2 * snapshot.height};
  return {{pointer.x - shrunk.width / 2, pointer.y - shrunk.height / 2}, shrunk};
}

bool GrabHandleModel::beginDrag() {
  assertMainThread("GrabHandleModel::beginDrag");
  if (dragging.get()) return false;
  // Clears an Escape left from an earlier drag, which would silence this one's end.
  cancelled_by_escape_ = false;
  dragging.set(true);
  publishDragging(true);
  return true;
}

void GrabHandleModel::escapePressed() {
  if (dragging.get()) cancelled_by_escape_ = true;
}

void GrabHandleModel::endDrag(bool accepted, bool overApplicationWindow, Point endPoint) {
  assertMainThread("GrabHandleModel::endDrag");
  // An end without a begun drag posts nothing, and a second end likewise.
  if (!dragging.get()) return;
  if (!accepted && !cancelled_by_escape_ && !overApplicationWindow) {
    UserInfo info;
    info.set(std::string(endedAtPointKey), endPoint);
    NotificationCenter::shared().post(dragEndedNoTarget, pane_.get(), info);
  }
  publishDragging(false);
  dragging.set(false);
}

void GrabHandleModel::publishDragging(bool on) {
  if (dragging_published_to_ == nullptr) return;
  Published<std::optional<UUID>>& key = dragging_published_to_->draggingSurfaceKey;
  // Another pane's drag that replaced this one stays.
  if (on) {
    key.set(pane_->id);
  } else if (key.get() == pane_->id) {
    key.set(std::nullopt);
  }
}

}  // namespace vorlix
