/*
 * Keeps the full text and cuts it afresh from the present width and font whenever it is drawn or
 * asked for, so no cut copy can go stale on a resize. The tooltip helpers put the whole title
 * first only when that cut text differs from the full one.
 */
#include "ui/kit/ElidedLabel.h"

#include <QtGui/QHelpEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QToolTip>

namespace vorlix::ui {

ElidedLabel::ElidedLabel(Qt::TextElideMode mode, QWidget* parent) : QWidget(parent), mode_(mode) {
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ElidedLabel::setText(const QString& text) {
  if (text == text_) return;
  text_ = text;
  // The size hint is measured from the text, so the layout has to ask again; a new colour needs
  // only a repaint.
  updateGeometry();
  update();
}

void ElidedLabel::setColour(SemanticColor colour) {
  if (colour_ == colour) return;
  colour_ = colour;
  update();
}

QString ElidedLabel::shownText() const { return fontMetrics().elidedText(text_, mode_, width()); }

QSize ElidedLabel::sizeHint() const { return {fontMetrics().horizontalAdvance(text_), fontMetrics().height()}; }

// Room for the ellipsis and a character on each side of it.
QSize ElidedLabel::minimumSizeHint() const {
  return {fontMetrics().horizontalAdvance(QStringLiteral("a…a")), fontMetrics().height()};
}

void ElidedLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(colour_ ? semanticColor(*colour_, palette()) : palette().color(foregroundRole()));
  painter.drawText(rect(), Qt::AlignVCenter | Qt::AlignLeft, shownText());
}

QString toolTipWithWhole(const QWidget& widget, const ElidedLabel& title) {
  return toolTipWithWhole(widget.toolTip(), title.text(), title.isElided());
}

QString toolTipWithWhole(const QString& own, const QString& whole, bool cut) {
  if (!cut) return own;
  // An own tooltip "Close" under a cut title "Long name" gives "Long name", a line break, then
  // "Close".
  return own.isEmpty() ? whole : whole + u'\n' + own;
}

void showToolTipWithWhole(QHelpEvent& event, QWidget& widget, const ElidedLabel& title) {
  QToolTip::showText(event.globalPos(), toolTipWithWhole(widget, title), &widget);
}

}  // namespace vorlix::ui
