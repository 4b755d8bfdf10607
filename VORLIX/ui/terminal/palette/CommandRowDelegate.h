#pragma once

// Draws one row of the command palette's list from its look: colour dot,
// icon, title with the matched characters in bold accent, argument marker,
// subtitle, badge capsule and the key-equivalent symbols, on the selected,
// hovered or emphasised background.

#include <QtWidgets/QStyledItemDelegate>
#include <functional>

#include "terminal/palette/CommandPaletteModel.h"

namespace vorlix::ui {

class CommandRowDelegate : public QStyledItemDelegate {
 public:
  // Above and below each row, half the space between two rows.
  static constexpr int verticalGap = 2;
  static constexpr int padding = 8;
  static constexpr int spacing = 8;
  static constexpr int dotSide = 8;
  static constexpr int iconSide = 16;
  static constexpr double cornerRadius = 5;

  using LookAt = std::function<const PaletteRowLook*(int row)>;

  CommandRowDelegate(LookAt lookAt, QObject* parent);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  // The row's fonts, from the list's own font.
  static QFont titleFont(const QFont& base, bool emphasised);
  static QFont captionFont(const QFont& base);
  static QFont badgeFont(const QFont& base);

 private:
  LookAt lookAt_;
};

}  // namespace vorlix::ui
