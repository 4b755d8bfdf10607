#include "ui/kit/HorizontalScroller.h"

#include <QtGui/QWheelEvent>
#include <QtWidgets/QLayout>
#include <algorithm>

namespace vorlix::ui {
namespace {

// One notch of a wheel: about the width of a short tab.
constexpr int pixels_per_notch = 60;
constexpr int angle_per_notch = 120;

}  // namespace

HorizontalScroller::HorizontalScroller(QWidget& content, int minimumWidth, QWidget* parent)
    : QWidget(parent), content_(content), minimum_width_(minimumWidth) {
  content_.setParent(this);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize HorizontalScroller::sizeHint() const { return content_.sizeHint(); }

QSize HorizontalScroller::minimumSizeHint() const {
  const QSize least = content_.minimumSizeHint();
  return {std::min(least.width(), minimum_width_), content_.sizeHint().height()};
}

void HorizontalScroller::placeContent() {
  const int width = std::max(this->width(), content_.minimumSizeHint().width());
  offset_ = std::clamp(offset_, 0, width - this->width());
  content_.setGeometry(-offset_, 0, width, height());
  // At once: the caller may read its widgets' places next.
  if (QLayout* const layout = content_.layout()) layout->activate();
}

void HorizontalScroller::scrollIntoView(const QWidget& descendant) {
  placeContent();
  const QRect place(descendant.mapTo(&content_, QPoint(0, 0)), descendant.size());
  if (place.left() < offset_) {
    offset_ = place.left();
  } else if (place.right() >= offset_ + width()) {
    offset_ = place.right() + 1 - width();
  }
  placeContent();
}

bool HorizontalScroller::event(QEvent* event) {
  // The row's hints changed: it is in no layout, so the view passes them on.
  if (event->type() == QEvent::LayoutRequest) {
    updateGeometry();
    placeContent();
  }
  return QWidget::event(event);
}

void HorizontalScroller::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placeContent();
}

void HorizontalScroller::wheelEvent(QWheelEvent* event) {
  const QPoint pixels = event->pixelDelta();
  const QPoint angle = event->angleDelta();
  // A vertical wheel slides the row too: the usual wheel has no other.
  const int delta = !pixels.isNull() ? (pixels.x() != 0 ? pixels.x() : pixels.y())
                                     : (angle.x() != 0 ? angle.x() : angle.y()) * pixels_per_notch / angle_per_notch;
  offset_ -= delta;
  placeContent();
  event->accept();
}

}  // namespace vorlix::ui
