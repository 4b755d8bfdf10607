/*
 * Paints a search result as two lines over the background the style draws, and measures the same
 * two lines for the row's height. paint and sizeHint share the font functions and the padding
 * constants, so a change to the layout of one must be made in the other. The text functions are
 * static so that the view can read a row's header without painting it.
 */
#include "ui/terminal/search/CrossTabResultDelegate.h"

#include <QtGui/QFontDatabase>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>

#include "ui/kit/KitColors.h"

namespace vorlix::ui {
namespace {

constexpr int rowPadding = 2;
constexpr int rowLineGap = 2;
constexpr int rowInset = 6;

// Expects a font sized in points, since Qt reports a point size of -1 for one sized in pixels. A
// 10 point base less 1 gives 9.
QFont smaller(QFont font, double by) {
  font.setPointSizeF(font.pointSizeF() - by);
  return font;
}

}  // namespace

// "Build" and "make" give "Build · make"; an empty pane title gives the window's title alone,
// without the dot.
QString CrossTabResultDelegate::headerText(const QModelIndex& index) {
  const QString window = index.data(windowTitleRole).toString();
  const QString pane = index.data(surfaceTitleRole).toString();
  return pane.isEmpty() ? window : window + QStringLiteral(" \u00B7 ") + pane;
}

QString CrossTabResultDelegate::lineText(const QModelIndex& index) {
  return QStringLiteral("L") + QString::number(index.data(lineRole).toLongLong());
}

QFont CrossTabResultDelegate::captionFont(const QFont& base) { return smaller(base, 1); }

// Digits of one width, so that the numbers of the rows line up.
QFont CrossTabResultDelegate::lineNumberFont(const QFont& base) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPointSizeF(captionFont(base).pointSizeF());
  return font;
}

QFont CrossTabResultDelegate::textFont(const QFont& base) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPointSizeF(base.pointSizeF());
  return font;
}

void CrossTabResultDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
  // initStyleOption fills in the item's text, which is cleared again so that the style draws only
  // the background and selection. Otherwise the text would show through beneath the two lines
  // painted here.
  QStyleOptionViewItem background = option;
  initStyleOption(&background, index);
  background.text.clear();
  const QStyle* const style = option.widget != nullptr ? option.widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &background, painter, option.widget);

  const bool selected = (option.state & QStyle::State_Selected) != 0;
  const QColor primary = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
  // On a selected row both colours are the highlighted text's, because the secondary label colour
  // is chosen for the normal background.
  const QColor secondary = selected ? primary : semanticColor(SemanticColor::secondaryLabel, option.palette);
  const QRect area = option.rect.adjusted(rowInset, rowPadding, -rowInset, -rowPadding);
  const QFont caption = captionFont(option.font);
  const QFont number = lineNumberFont(option.font);
  const QFontMetrics captionMetrics(caption);
  const int headerHeight = std::max(captionMetrics.height(), QFontMetrics(number).height());

  // The painter is shared with the view's other drawing, so its pen and font are put back at the
  // end.
  painter->save();
  const QString line = lineText(index);
  const int numberWidth = QFontMetrics(number).horizontalAdvance(line);
  const QRect header(area.left(), area.top(), area.width(), headerHeight);
  painter->setPen(secondary);
  painter->setFont(number);
  painter->drawText(header, Qt::AlignRight | Qt::AlignVCenter, line);
  painter->setFont(caption);
  // The title gives up the number's width and one inset, so it is cut before it can run under the
  // number: 388 wide with a 20 wide number leaves 362.
  const QRect title = header.adjusted(0, 0, -(numberWidth + rowInset), 0);
  painter->drawText(title, Qt::AlignLeft | Qt::AlignVCenter,
                    captionMetrics.elidedText(headerText(index), Qt::ElideRight, title.width()));

  const QFont text = textFont(option.font);
  const QFontMetrics textMetrics(text);
  // QRect::bottom() is the last row inside the rectangle, hence the 1: a header at 2 with height
  // 12 ends at 13, and the body starts at 16.
  const QRect body(area.left(), header.bottom() + 1 + rowLineGap, area.width(), textMetrics.height());
  painter->setPen(primary);
  painter->setFont(text);
  painter->drawText(body, Qt::AlignLeft | Qt::AlignVCenter,
                    textMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, body.width()));
  painter->restore();
}

// Follows paint from top to bottom: a header of 12 and a text of 14 give 2 + 12 + 2 + 14 + 2 = 32.
QSize CrossTabResultDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
  const int header = std::max(QFontMetrics(captionFont(option.font)).height(),
                              QFontMetrics(lineNumberFont(option.font)).height());
  return {option.rect.width(), rowPadding + header + rowLineGap + QFontMetrics(textFont(option.font)).height() + rowPadding};
}

}  // namespace vorlix::ui
