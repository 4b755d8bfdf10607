#pragma once

// The layout of one row of a Markdown table: its cells left to right in
// the widths the row's column layout gives for the room, each the row's
// full height; the row is as tall as its tallest cell at its width.

#include <QtCore/QList>
#include <QtWidgets/QLayout>

#include "base/TableRowLayout.h"

namespace vorlix::ui {

class MarkdownTableRowLayout final : public QLayout {
 public:
  explicit MarkdownTableRowLayout(vorlix::TableRowLayout columns, QWidget* parent = nullptr);
  ~MarkdownTableRowLayout() override;

  void addItem(QLayoutItem* item) override;
  int count() const override { return static_cast<int>(items_.size()); }
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;

  QSize sizeHint() const override;
  QSize minimumSize() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  void setGeometry(const QRect& rect) override;

 private:
  std::vector<double> widths(double available) const;

  vorlix::TableRowLayout columns_;
  QList<QLayoutItem*> items_;
};

}  // namespace vorlix::ui
