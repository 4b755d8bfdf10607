#pragma once

// One Markdown table as a bordered grid: the header row in semibold, then
// the data rows, every row padded to the column count, the columns sized
// from their content and shrunk sensibly when the room is narrower.

#include <cstddef>
#include <vector>

#include <QtWidgets/QWidget>

#include "base/AgentMarkdown.h"
#include "ui/kit/AttributedString.h"

namespace vorlix::ui {

class Divider;

class MarkdownTableView final : public QWidget {
 public:
  MarkdownTableView(const AgentMarkdown::Table& table, double fontSize, QWidget* parent = nullptr);

  std::size_t columnCount() const { return column_count_; }
  // Every row's cells, the header first, each row of columnCount().
  const std::vector<std::vector<AttributedString>>& cellStrings() const { return cell_strings_; }
  const std::vector<double>& naturalWidths() const { return natural_widths_; }

  // The rows' views, the header first, and the rule under each (null under
  // the last).
  const std::vector<QWidget*>& rowViews() const { return row_views_; }
  const std::vector<Divider*>& separators() const { return separators_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::size_t column_count_;
  std::vector<std::vector<AttributedString>> cell_strings_;
  std::vector<double> natural_widths_;
  std::vector<QWidget*> row_views_;
  std::vector<Divider*> separators_;
};

}  // namespace vorlix::ui
