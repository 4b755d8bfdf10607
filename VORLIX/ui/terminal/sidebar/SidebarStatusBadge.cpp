/*
 * Sets up a plain label from a style and paints a rounded fill behind its text. Font, padding and
 * text colour go into the label once, in the constructor; fill and corner radius are read from the
 * kept style at each paint.
 */
#include "ui/terminal/sidebar/SidebarStatusBadge.h"

#include <QtGui/QPainter>
#include <utility>

#include "ui/kit/KitColors.h"
#include "ui/terminal/sidebar/SidebarText.h"

namespace vorlix::ui {
namespace {

constexpr double badge_default_fill = 0.15;

}  // namespace

SidebarStatusBadge::SidebarStatusBadge(const QString& text, Style style, QWidget* parent)
    : QLabel(text, parent), style_(std::move(style)) {
  setTextFormat(Qt::PlainText);
  QFont font = sidebarFont({.points = style_.fontSize, .monospaced = style_.monospaced});
  font.setWeight(style_.weight);
  setFont(font);
  setContentsMargins(style_.horizontalPadding, style_.verticalPadding, style_.horizontalPadding,
                     style_.verticalPadding);
  QPalette colours = palette();
  colours.setColor(QPalette::WindowText, style_.color);
  setPalette(colours);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QColor SidebarStatusBadge::fill() const { return style_.background.value_or(withAlpha(style_.color, badge_default_fill)); }

void SidebarStatusBadge::paintEvent(QPaintEvent* event) {
  {
    // The inner scope ends this painter before QLabel opens its own on the same widget.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill());
    // Half the height rounds the ends fully: a badge 14 high gets a radius of 7.
    const double round = style_.cornerRadius.value_or(height() / 2.0);
    painter.drawRoundedRect(QRectF(rect()), round, round);
  }
  QLabel::paintEvent(event);
}

}  // namespace vorlix::ui
