/*
 * Paints a translucent border as four filled strips, with the strength that FadingLayer's opacity
 * has at each repaint.
 */
#include "ui/surface/BellBorderOverlay.h"

#include <QtGui/QPainter>

namespace vorlix::ui {
namespace {

constexpr int bell_line_width = 3;

}  // namespace

BellBorderOverlay::BellBorderOverlay(QWidget* parent) : FadingLayer(300, QEasingCurve::InOutQuad, parent) {}

QColor BellBorderOverlay::borderColor() { return QColor::fromRgbF(1.0F, 0.8F, 0.0F, 0.5F); }

void BellBorderOverlay::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setOpacity(opacity());
  // Drawn inside the edge: four strips, so that no corner is painted twice.
  const QRect r = rect();
  const int w = bell_line_width;
  const QColor colour = borderColor();
  painter.fillRect(QRect(r.left(), r.top(), r.width(), w), colour);
  // QRect's bottom() is the last row inside it, hence the + 1: at height 100 the strip starts at
  // 99 - 3 + 1 = 97 and covers rows 97 to 99.
  painter.fillRect(QRect(r.left(), r.bottom() - w + 1, r.width(), w), colour);
  painter.fillRect(QRect(r.left(), r.top() + w, w, r.height() - 2 * w), colour);
  painter.fillRect(QRect(r.right() - w + 1, r.top() + w, w, r.height() - 2 * w), colour);
}

}  // namespace vorlix::ui
