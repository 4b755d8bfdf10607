#pragma once

// One row of the search results, painted in two lines: the window's title,
// a middle dot and the pane's title when it has one, and "L" with the line
// number at the trailing edge, all small and secondary; then the matching
// line in the monospaced font, cut with an ellipsis when too long.

#include <QtWidgets/QStyledItemDelegate>

namespace vorlix::ui {

class CrossTabResultDelegate final : public QStyledItemDelegate {
 public:
  // The item data the rows carry besides the line's text (DisplayRole).
  enum Role { windowTitleRole = Qt::UserRole + 1, surfaceTitleRole, lineRole };

  using QStyledItemDelegate::QStyledItemDelegate;

  // The header as painted, without the line number.
  static QString headerText(const QModelIndex& index);
  static QString lineText(const QModelIndex& index);
  static QFont captionFont(const QFont& base);
  static QFont lineNumberFont(const QFont& base);
  static QFont textFont(const QFont& base);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace vorlix::ui
