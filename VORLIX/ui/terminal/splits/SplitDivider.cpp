/*
 * Turns mouse and accessibility input on a divider into ratios for its owner. place stores the
 * rectangles that painting and dragging work from, and new ratios leave through write_. The
 * divider does not move itself: it stays where it is until the owner calls place again.
 */
#include "ui/terminal/splits/SplitDivider.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <cmath>

#include "ui/terminal/splits/SplitDividerAccessible.h"

namespace vorlix::ui {

QRect pixelRect(const SplitRect& rect) {
  // Aligned before the casts, which alone would cut position and width separately: 10.6 plus 20.6
  // ends at 31.2, but 10 plus 20 at 30.
  const SplitRect whole = pixelAligned(rect);
  return {static_cast<int>(whole.x), static_cast<int>(whole.y), static_cast<int>(whole.width),
          static_cast<int>(whole.height)};
}

SplitDivider::SplitDivider(QWidget& parent, std::function<void(double)> write, std::function<void()> equalize)
    : QWidget(&parent), write_(std::move(write)), equalize_(std::move(equalize)) {
  installSplitDividerAccessibility();
  setAttribute(Qt::WA_NoSystemBackground);
}

void SplitDivider::place(const Placement& placement) {
  placement_ = placement;
  setCursor(placement.direction == SplitViewDirection::horizontal ? Qt::SplitHCursor : Qt::SplitVCursor);
  setGeometry(pixelRect(placement.hit));
  update();
}

void SplitDivider::setColor(const QColor& color) {
  color_ = color;
  update();
}

void SplitDivider::increment() { write_(incrementedSplitRatio(placement_.ratio)); }

void SplitDivider::decrement() { write_(decrementedSplitRatio(placement_.ratio)); }

SplitDividerAccessibility SplitDivider::accessibility() const {
  return splitDividerAccessibility(placement_.direction, placement_.ratio);
}

void SplitDivider::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  // The line is kept in the parent's coordinates, so the widget's position is taken off.
  painter.fillRect(pixelRect(placement_.line).translated(-pos()), color_);
}

// The divider moves during a drag, so its local positions can't be compared between events. With
// the divider at 195, a local 5 and a split starting at 40, the result is 160.
Point SplitDivider::inSplit(const QPointF& local) const {
  return {local.x() + x() - placement_.split.x, local.y() + y() - placement_.split.y};
}

void SplitDivider::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return event->ignore();
  pressed_at_ = inSplit(event->position());
  pressed_ = true;
  dragging_ = false;
}

void SplitDivider::mouseMoveEvent(QMouseEvent* event) {
  if (!pressed_ || !event->buttons().testFlag(Qt::LeftButton)) return;
  const Point at = inSplit(event->position());
  // The threshold counts only until the drag starts; later moves write even close to the press
  // point.
  if (!dragging_ && std::hypot(at.x - pressed_at_.x, at.y - pressed_at_.y) < dividerDragThreshold) return;
  dragging_ = true;
  const std::optional<double> ratio =
      dividerDragRatio(placement_.direction, {placement_.split.width, placement_.split.height}, placement_.ratio,
                       at);
  if (ratio) write_(*ratio);
}

void SplitDivider::mouseReleaseEvent(QMouseEvent* /*event*/) {
  pressed_ = false;
  dragging_ = false;
}

void SplitDivider::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return event->ignore();
  // The second press arrives here and not in mousePressEvent, so moving before its release starts
  // no drag.
  pressed_ = false;
  equalize_();
}

}  // namespace vorlix::ui
