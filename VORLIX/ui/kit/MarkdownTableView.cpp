/*
 * Builds a Markdown table as stacked row widgets and draws its grid lines. The constructor does
 * the work in two passes: it first turns the padded rows into styled strings and finds each
 * column's widest cell, then makes the widgets. The passes can't be merged, because a row's layout
 * needs the natural widths of all columns, which are known only after the last row is measured.
 * Painting adds just the outline and the cells' trailing lines; the rules between rows are widgets
 * of their own.
 */
#include "ui/kit/MarkdownTableView.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>

#include "ui/kit/AgentSelectableText.h"
#include "ui/kit/Divider.h"
#include "ui/kit/KitColors.h"
#include "ui/kit/MarkdownTableRowLayout.h"

namespace vorlix::ui {

namespace {

using AgentMarkdown::ColumnAlignment;

constexpr double header_rule_opacity = 1;
constexpr double row_rule_opacity = 0.45;
constexpr double cell_line_opacity = 0.45;
constexpr double outline_opacity = 0.10;
constexpr double hairline = 0.5;

// No value leaves the alignment to the text itself. The return after the switch covers a value
// outside the enumeration.
std::optional<Qt::AlignmentFlag> paragraphAlignment(ColumnAlignment alignment) {
  switch (alignment) {
    case ColumnAlignment::leading: return std::nullopt;
    case ColumnAlignment::center: return Qt::AlignHCenter;
    case ColumnAlignment::trailing: return Qt::AlignRight;
  }
  return std::nullopt;
}

// One cell: its text padded 6 across and 2 down, at the top of the row's
// height, with a hairline on its trailing edge unless it ends the row.
class TableCell final : public QWidget {
 public:
  TableCell(const AttributedString& text, bool last, QWidget* parent) : QWidget(parent), last_(last) {
    auto* const stack = new QVBoxLayout(this);
    stack->setContentsMargins(6, 2, 6, 2);
    stack->setSpacing(0);
    stack->addWidget(new AgentSelectableText(text, true, 0, this));
    // Takes up the spare height when a neighbouring cell is taller, so the text isn't stretched or
    // centred.
    stack->addStretch();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (last_) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor line = withOpacity(semanticColor(SemanticColor::secondaryLabel, palette()), cell_line_opacity);
    // The line lies inside the cell: at a width of 100 it fills 99.5 to 100.
    painter.fillRect(QRectF(width() - hairline, 0, hairline, height()), line);
  }

 private:
  bool last_;
};

// Only lengthens: {"A", "B"} with a count of 3 becomes {"A", "B", ""}, and a longer row keeps its
// cells.
std::vector<std::string> padded(std::vector<std::string> row, std::size_t count) {
  row.resize(std::max(row.size(), count));
  return row;
}

}  // namespace

MarkdownTableView::MarkdownTableView(const AgentMarkdown::Table& table, double fontSize, QWidget* parent)
    : QWidget(parent), column_count_(table.columnCount()) {
  auto* const stack = new QVBoxLayout(this);
  stack->setContentsMargins(0, 2, 0, 2);
  stack->setSpacing(0);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  // Without columns the view keeps an empty layout, and its lists of cells, widths, rows and
  // separators stay empty.
  if (column_count_ < 1) return;

  const QColor label = semanticColor(SemanticColor::label, palette());
  std::vector<std::vector<std::string>> rows{padded(table.headers, column_count_)};
  for (const std::vector<std::string>& row : table.rows) rows.push_back(padded(row, column_count_));
  std::vector<double> widest(column_count_, 0);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    std::vector<AttributedString>& strings = cell_strings_.emplace_back();
    for (std::size_t column = 0; column < column_count_; ++column) {
      AttributedString cell = AgentSelectableText::makeAttributedString(
          rows[r][column], label, fontSize, r == 0 ? QFont::DemiBold : QFont::Normal);
      // An empty cell is neither aligned nor measured, so a column of empty cells enters
      // naturalColumnWidth as 0.
      if (!cell.isEmpty()) cell.alignment = paragraphAlignment(table.alignment(column));
      if (!cell.isEmpty()) widest[column] = std::max(widest[column], AgentSelectableText::naturalSize(cell).width());
      strings.push_back(std::move(cell));
    }
  }
  std::ranges::transform(widest, std::back_inserter(natural_widths_), naturalColumnWidth);

  for (std::size_t r = 0; r < cell_strings_.size(); ++r) {
    auto* const row = new QWidget(this);
    // Each row has a layout of its own, but all start from the same natural widths, so the columns
    // line up from row to row at equal row widths.
    auto* const cells = new MarkdownTableRowLayout(TableRowLayout{natural_widths_}, row);
    for (std::size_t column = 0; column < column_count_; ++column) {
      cells->addWidget(new TableCell(cell_strings_[r][column], column + 1 == column_count_, row));
    }
    stack->addWidget(row);
    row_views_.push_back(row);
    const bool last = r + 1 == cell_strings_.size();
    // Keeps separators_ as long as row_views_: a header and two data rows give a header rule, a
    // row rule and null. The rule is made without a parent and gets this view as its parent when
    // added to the stack.
    Divider* const rule = last ? nullptr : new Divider(r == 0 ? header_rule_opacity : row_rule_opacity);
    if (rule != nullptr) stack->addWidget(rule);
    separators_.push_back(rule);
  }
}

void MarkdownTableView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPen pen(withOpacity(semanticColor(SemanticColor::secondaryLabel, palette()), outline_opacity), hairline);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  // A pen is centred on its path, so moving the path in by half the pen, 0.25, keeps the whole
  // stroke within the widget.
  const qreal inset = hairline / 2;
  painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 4, 4);
}

}  // namespace vorlix::ui
