/*
 * Paints a dot whose opacity follows the phase of its LoopingView base, and resolves its colour
 * against the widget's palette. The resolved fill is kept and made anew when the colour or the
 * palette changes. PulsingDot puts such a view in a MotionFrame.
 */
#include "ui/kit/PulsingDotView.h"

#include <QtCore/QEasingCurve>
#include <QtGui/QPainter>


namespace vorlix::ui {

namespace {

constexpr double faintest_opacity = 0.45;

// Ease in, ease out: the cubic Bézier through (0.42, 0) and (0.58, 1).
const QEasingCurve& easeInEaseOut() {
  static const QEasingCurve curve = [] {
    QEasingCurve bezier(QEasingCurve::BezierSpline);
    bezier.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    return bezier;
  }();
  return curve;
}

}  // namespace

PulsingDotView::PulsingDotView(KitColor color, bool animated, QWidget* parent)
    : LoopingView(std::chrono::milliseconds(1800), animated, parent),
      color_(std::move(color)),
      fill_(resolved(color_, palette())) {}

void PulsingDotView::update(const KitColor& color, bool animated) {
  if (color != color_) {
    color_ = color;
    fill_ = resolved(color_, palette());
    // Named in full, because this class's own update() hides the one that repaints.
    QWidget::update();
  }
  setAnimated(animated);
}

// The loop fades out over its first half and back in over its second.
double PulsingDotView::opacity() const {
  // Folds the phase into a rise and a fall between 0 and 1. At phase 0.25 the fade is 0.5, the
  // symmetric curve leaves it at 0.5, and the opacity is 1 − 0.55 × 0.5 = 0.725.
  const double fade = phase() < 0.5 ? phase() * 2 : (1 - phase()) * 2;
  return 1 - (1 - faintest_opacity) * easeInEaseOut().valueForProgress(fade);
}

void PulsingDotView::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::PaletteChange) return;
  fill_ = resolved(color_, palette());
  QWidget::update();
}

void PulsingDotView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setOpacity(opacity());
  painter.setPen(Qt::NoPen);
  painter.setBrush(fill_);
  painter.drawEllipse(QRectF(rect()));
}

PulsingDot::PulsingDot(KitColor color, int size, QWidget* parent)
    : MotionFrame(new PulsingDotView(std::move(color), motionAllowed()), size, parent) {}

void PulsingDot::update(const KitColor& color, int size) {
  setSide(size);
  // Hands the current animation state back, so a new colour does not start or stop the pulse.
  dot().update(color, dot().animated());
}

}  // namespace vorlix::ui
