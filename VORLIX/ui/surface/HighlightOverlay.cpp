/*
 * Draws a radial wash, two glows and a gradient border, and animates how strong the glows and
 * border are. The fade inherited from FadingLayer scales everything, while borderOpacity scales
 * the glows and border on top of it. Two animations write that one property: pulse_ while
 * highlighted, settle_ afterwards, and setHighlighted() stops the one before it starts the other.
 */
#include "ui/surface/HighlightOverlay.h"

#include <QtGui/QPainter>
#include <QtGui/QRadialGradient>

#include "ui/kit/KitColors.h"

namespace vorlix::ui {
namespace {

constexpr qreal resting_border = 0.55;
constexpr int highlight_step_ms = 400;

QColor accentAt(QColor colour, qreal alpha) {
  colour.setAlphaF(float(alpha));
  return colour;
}

}  // namespace

HighlightOverlay::HighlightOverlay(QWidget* parent)
    : FadingLayer(highlight_step_ms, QEasingCurve::OutQuad, parent),
      pulse_(this, "borderOpacity"),
      settle_(this, "borderOpacity") {
  // One breath there and back, each way eased in and out.
  pulse_.setDuration(2 * highlight_step_ms);
  pulse_.setKeyValueAt(0, resting_border);
  pulse_.setKeyValueAt(0.5, 1.0);
  pulse_.setKeyValueAt(1, resting_border);
  pulse_.setEasingCurve(QEasingCurve::InOutSine);
  // Loops without end, until setHighlighted(false) stops it.
  pulse_.setLoopCount(-1);
  settle_.setDuration(highlight_step_ms);
  settle_.setEasingCurve(QEasingCurve::OutQuad);
  settle_.setEndValue(resting_border);
}

void HighlightOverlay::setHighlighted(bool highlighted) {
  if (highlighted == highlighted_) return;
  highlighted_ = highlighted;
  fade(highlighted);
  settle_.stop();
  if (highlighted) {
    if (!pulsing()) pulse_.start();
    return;
  }
  pulse_.stop();
  // Picks up at the value where the pulse stopped, say 0.8, and eases to 0.55 rather than jumping
  // there.
  settle_.setStartValue(border_opacity_);
  settle_.start();
}

void HighlightOverlay::setBorderOpacity(qreal opacity) {
  border_opacity_ = opacity;
  update();
}

void HighlightOverlay::paintEvent(QPaintEvent*) {
  const QColor accent = semanticColor(SemanticColor::accent, palette());
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setOpacity(opacity());
  // The radius is fixed, so the middle stop lies 1000 px from the centre: a smaller pane shows
  // only the inner part of the wash.
  QRadialGradient wash(QRectF(rect()).center(), 2000);
  wash.setColorAt(0, accentAt(accent, 0.12));
  wash.setColorAt(0.5, accentAt(accent, 0.03));
  wash.setColorAt(1, Qt::transparent);
  painter.fillRect(rect(), wash);

  painter.setOpacity(opacity() * border_opacity_);
  // The glows, widest first, then the border 3 px inside the edge.
  for (const auto& [width, alpha] : {std::pair{20.0, 0.4 / 4}, std::pair{10.0, 0.7 / 4}}) {
    painter.setPen(QPen(accentAt(accent, alpha), width));
    // A pen is centred on its path. Inset by half its width, the 20 px one covers the outermost 20
    // px and none of it is clipped.
    painter.drawRect(QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2));
  }
  QLinearGradient edge(rect().topLeft(), rect().bottomRight());
  edge.setColorAt(0, accentAt(accent, 0.8));
  edge.setColorAt(0.5, accentAt(accent, 0.5));
  edge.setColorAt(1, accentAt(accent, 0.8));
  painter.setPen(QPen(QBrush(edge), 3));
  painter.drawRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
}

}  // namespace vorlix::ui
