/*
 * Paints one antialiased rounded rectangle over the widget's whole area, without an outline,
 * looking its colour up in the current palette at each paint.
 */
#include "ui/terminal/sidebar/SidebarCardBackground.h"

#include <QtGui/QPainter>

#include "ui/kit/KitColors.h"

namespace vorlix::ui {

void SidebarCardBackground::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(withAlpha(semanticColor(SemanticColor::label, palette()), opacity));
  painter.drawRoundedRect(QRectF(rect()), radius, radius);
}

}  // namespace vorlix::ui
