/*
 * Lays an open arc out as a path when the size or the line width changes, and paints it turned by
 * the current phase, so that a frame of the animation costs a rotation and no new path. The stroke
 * colour is kept from the palette and taken again when the palette changes.
 */
#include "ui/kit/SpinnerView.h"

#include <QtGui/QPainter>

#include "ui/kit/KitColors.h"

namespace vorlix::ui {

namespace {

// Seven tenths of a circle, which leaves a gap of 108 degrees.
constexpr double arc_degrees = 252;

}  // namespace

SpinnerView::SpinnerView(double lineWidth, bool animated, QWidget* parent)
    : LoopingView(std::chrono::seconds(1), animated, parent),
      line_width_(lineWidth),
      stroke_(semanticColor(SemanticColor::secondaryLabel, palette())) {}

void SpinnerView::update(double lineWidth, bool animated) {
  if (lineWidth != line_width_) {
    line_width_ = lineWidth;
    layOutArc();
  }
  setAnimated(animated);
}

void SpinnerView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  layOutArc();
}

void SpinnerView::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::PaletteChange) return;
  stroke_ = semanticColor(SemanticColor::secondaryLabel, palette());
  QWidget::update();
}

// A view too small for the stroke keeps the arc it had.
void SpinnerView::layOutArc() {
  // Half the stroke reaches outside the path, and one more pixel is left around it. A line width
  // of 4 insets by 3: a side of 40 leaves a circle of 34, a side of 6 leaves none.
  const double inset = line_width_ / 2 + 1;
  const QRectF circle = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
  if (circle.width() > 0 && circle.height() > 0) {
    const double radius = std::min(circle.width(), circle.height()) / 2;
    const QRectF square(circle.center() - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius));
    QPainterPath arc;
    // Without this, arcTo would join the path's origin to the arc with a straight line.
    arc.arcMoveTo(square, 0);
    // Counter-clockwise on screen, as the angles run.
    arc.arcTo(square, 0, arc_degrees);
    arc_ = arc;
  }
  QWidget::update();
}

void SpinnerView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QPointF centre = QRectF(rect()).center();
  // The turn is about the centre, not the corner: phase 0.25 rotates by 90 degrees.
  painter.translate(centre);
  painter.rotate(360 * phase());
  painter.translate(-centre);
  painter.strokePath(arc_, QPen(stroke_, line_width_, Qt::SolidLine, Qt::RoundCap));
}

IndeterminateSpinner::IndeterminateSpinner(int size, double lineWidth, QWidget* parent)
    : MotionFrame(new SpinnerView(lineWidth, motionAllowed()), size, parent) {
  setAccessibleName(QStringLiteral("In progress"));
  spinner().setAccessibleName(QStringLiteral("In progress"));
}

void IndeterminateSpinner::update(int size, double lineWidth) {
  setSide(size);
  spinner().update(lineWidth, spinner().animated());
}

}  // namespace vorlix::ui
