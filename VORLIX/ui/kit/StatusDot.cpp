/*
 * Paints a disc or a ring in a square centred in the widget. The constructor and update() store
 * the values and set the minimum size, and painting reads them afresh each time.
 */
#include "ui/kit/StatusDot.h"

#include <QtGui/QPainter>

#include "ui/kit/CentredSquare.h"

namespace vorlix::ui {

StatusDot::StatusDot(KitColor color, int size, bool filled, QWidget* parent)
    : QWidget(parent), color_(std::move(color)), size_(size), filled_(filled) {
  setMinimumSize(size, size);
}

void StatusDot::update(const KitColor& color, int size, bool filled) {
  color_ = color;
  size_ = size;
  filled_ = filled;
  setMinimumSize(size, size);
  QWidget::update();
}

void StatusDot::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Resolved at each paint and not stored, so the colour follows the palette the widget has by
  // then.
  const QColor colour = resolved(color_, palette());
  const QRectF square = centredSquare(rect(), size_);
  if (filled_) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(square);
    return;
  }
  // Half the stroke in from the border keeps all of it inside the square.
  painter.setPen(QPen(colour, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(square.adjusted(0.5, 0.5, -0.5, -0.5));
}

}  // namespace vorlix::ui
