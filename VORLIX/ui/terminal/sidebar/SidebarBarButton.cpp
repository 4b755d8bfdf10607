/*
 * Paints only the rounded fill itself; what stands on it are widgets in the row layout, which also
 * supplies both size hints. Enter and leave events meet in setHovered, which stores the state and
 * passes changes on to one callback.
 */
#include "ui/terminal/sidebar/SidebarBarButton.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QHBoxLayout>

#include "ui/kit/PointerCursor.h"

namespace vorlix::ui {

SidebarBarButton::SidebarBarButton(Insets insets, QWidget* parent)
    : QAbstractButton(parent), content_(new QHBoxLayout(this)) {
  content_->setContentsMargins(insets.horizontal, insets.vertical, insets.horizontal, insets.vertical);
  content_->setSpacing(6);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setFocusPolicy(Qt::TabFocus);
  applyPointerCursor(this);
}

void SidebarBarButton::setFill(SemanticColor colour, double opacity) {
  // An unchanged fill costs no repaint, so callers may set it as often as they like.
  if (colour == fill_colour_ && opacity == fill_opacity_) return;
  fill_colour_ = colour;
  fill_opacity_ = opacity;
  update();
}

QSize SidebarBarButton::sizeHint() const { return content_->sizeHint(); }
QSize SidebarBarButton::minimumSizeHint() const { return content_->minimumSize(); }

void SidebarBarButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath shape;
  shape.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
  // The colour is looked up at each paint, so it follows the current palette.
  painter.fillPath(shape, withAlpha(semanticColor(fill_colour_, palette()), fill_opacity_));
}

void SidebarBarButton::enterEvent(QEnterEvent* event) {
  QAbstractButton::enterEvent(event);
  setHovered(true);
}

void SidebarBarButton::leaveEvent(QEvent* event) {
  QAbstractButton::leaveEvent(event);
  setHovered(false);
}

void SidebarBarButton::setHovered(bool hovered) {
  if (hovered == hovered_) return;
  // Stored before the callback runs, so isHovered() already agrees with the value passed to it.
  hovered_ = hovered;
  if (hover_changed_) hover_changed_(hovered);
}

}  // namespace vorlix::ui
