/*
 * Draws the rule by filling the whole widget, whose thickness is fixed at one pixel. The colour is
 * worked out from the palette at each paint, so no stored colour can go stale.
 */
#include "ui/kit/Divider.h"

#include <QtGui/QPainter>

#include "ui/kit/KitColors.h"

namespace vorlix::ui {

Divider::Divider(double opacity, Qt::Orientation orientation, QWidget* parent) : QWidget(parent), opacity_(opacity) {
  if (orientation == Qt::Horizontal) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(1);
  } else {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    setFixedWidth(1);
  }
}

QColor Divider::colour() const { return withOpacity(semanticColor(SemanticColor::secondaryFill, palette()), opacity_); }

void Divider::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), colour()); }

}  // namespace vorlix::ui
