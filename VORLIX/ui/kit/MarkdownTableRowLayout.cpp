/*
 * Lays out one row's cells side by side in widths taken from columns_, first to measure the row
 * and then to place the cells. heightForWidth and setGeometry derive the widths by the same calls,
 * so a cell is placed at the width it was measured for, up to rounding to whole pixels.
 */
#include "ui/kit/MarkdownTableRowLayout.h"

#include <algorithm>
#include <cmath>

namespace vorlix::ui {

namespace {

// Rounds the width down because setGeometry may give a cell of 50.6 either 50 or 51 pixels; text
// measured at 50 also fits at 51.
int cellHeight(const QLayoutItem& item, double width) {
  const int whole = static_cast<int>(std::floor(width));
  return item.hasHeightForWidth() ? item.heightForWidth(whole) : item.sizeHint().height();
}

}  // namespace

MarkdownTableRowLayout::MarkdownTableRowLayout(vorlix::TableRowLayout columns, QWidget* parent)
    : QLayout(parent), columns_(std::move(columns)) {
  setContentsMargins(0, 0, 0, 0);
  setSpacing(0);
}

// The layout owns its items, not the cell widgets behind them. takeAt returns null once the list
// is empty, which ends the loop.
MarkdownTableRowLayout::~MarkdownTableRowLayout() {
  while (QLayoutItem* const item = takeAt(0)) delete item;
}

void MarkdownTableRowLayout::addItem(QLayoutItem* item) { items_.append(item); }

QLayoutItem* MarkdownTableRowLayout::itemAt(int index) const {
  return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem* MarkdownTableRowLayout::takeAt(int index) {
  return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

std::vector<double> MarkdownTableRowLayout::widths(double available) const {
  return columns_.widths(static_cast<std::size_t>(items_.size()), available);
}

int MarkdownTableRowLayout::heightForWidth(int width) const {
  const std::vector<double> sizes = widths(columns_.rowWidth(width));
  int height = 0;
  for (qsizetype i = 0; i < items_.size(); ++i) height = std::max(height, cellHeight(*items_[i], sizes[i]));
  return height;
}

QSize MarkdownTableRowLayout::sizeHint() const {
  const double natural = columns_.rowWidth(std::nullopt);
  return {static_cast<int>(std::ceil(natural)), heightForWidth(0)};
}

// No minimum, so the row can be made narrower than its natural width.
QSize MarkdownTableRowLayout::minimumSize() const { return {0, 0}; }

void MarkdownTableRowLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  const std::vector<double> sizes = widths(columns_.rowWidth(rect.width()));
  double x = rect.x();
  for (qsizetype i = 0; i < items_.size(); ++i) {
    // Whole pixels from the running sum, so that the cells meet without gaps.
    const int left = static_cast<int>(std::lround(x));
    // Widths of 33.4, 33.4 and 33.2 from 0 put the edges at 0, 33, 67 and 100.
    x += sizes[i];
    items_[i]->setGeometry(QRect(left, rect.y(), static_cast<int>(std::lround(x)) - left, rect.height()));
  }
}

}  // namespace vorlix::ui
