/*
 * Turns a left-button press, move and release into one drag object, which reports distances
 * through `onDrag` and its end through `onDragEnd`. The base class's mouse handlers are not
 * called, so the panes change only if the callbacks change them.
 */
#include "ui/terminal/sidebar/SidebarResizeHandle.h"

#include <QtGui/QMouseEvent>

namespace vorlix::ui {

SidebarResizeHandle::SidebarResizeHandle(Qt::Orientation orientation, QSplitter* parent)
    : QSplitterHandle(orientation, parent) {
  setCursor(Qt::SplitHCursor);
}

void SidebarResizeHandle::setActive(bool active) {
  setEnabled(active);
  // A disabled widget gets no mouse release, so a drag under way is dropped here.
  if (!active) drag_.reset();
  setCursor(active ? Qt::SplitHCursor : Qt::ArrowCursor);
}

void SidebarResizeHandle::paintEvent(QPaintEvent* /*event*/) {}

void SidebarResizeHandle::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // Window coordinates, since the handle itself may move during the drag and local ones would move
  // with it.
  drag_.emplace(event->scenePosition().x(), SidebarResizeDrag::Handlers{
                                                .moved = [this](double distance) { if (onDrag) onDrag(distance); },
                                                .ended = [this] { if (onDragEnd) onDragEnd(); },
                                            });
}

void SidebarResizeHandle::mouseMoveEvent(QMouseEvent* event) {
  if (drag_) drag_->dragTo(event->scenePosition().x());
}

void SidebarResizeHandle::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !drag_) return;
  drag_->dragTo(event->scenePosition().x());
  // Taken out first so that `drag_` is already empty when `onDragEnd` runs. A moved-from optional
  // still holds a value, hence the reset.
  std::optional<SidebarResizeDrag> ended = std::move(drag_);
  drag_.reset();
  ended->release();
}

}  // namespace vorlix::ui
