/*
 * Checks the table view through its accessors: the padded cell strings, the natural column widths,
 * the row widgets and the rules between them. Most tests only construct a view, since the
 * constructor already settles those values. The last test also sizes and shows the view, because
 * the heights of wrapped cells exist only after layout.
 */
#include "ui/kit/MarkdownTableView.h"

#include <gtest/gtest.h>

#include <QtGui/QFontMetricsF>
#include <cmath>

#include "ui/kit/AgentSelectableText.h"
#include "ui/kit/FindDescendant.h"
#include "ui/kit/Divider.h"

namespace {

namespace md = vorlix::AgentMarkdown;
using vorlix::ui::AgentSelectableText;
using vorlix::ui::findDescendant;
using vorlix::ui::MarkdownTableView;

// Covers the constructor's early return for a table without columns.
TEST(MarkdownTableView, ATableWithoutCellsHasNoRows) {
  const MarkdownTableView view(md::Table{}, 12);
  EXPECT_EQ(view.columnCount(), 0u);
  EXPECT_TRUE(view.cellStrings().empty());
  EXPECT_TRUE(view.naturalWidths().empty());
  EXPECT_TRUE(view.rowViews().empty());
}

// The data row is the widest here, so it is the header that gains an empty cell.
TEST(MarkdownTableView, RowsArePaddedToTheWidestRow) {
  const MarkdownTableView view(md::Table{.headers = {"A", "B"}, .rows = {{"1", "2", "3"}}, .alignments = {}}, 12);
  EXPECT_EQ(view.columnCount(), 3u);
  ASSERT_EQ(view.cellStrings().size(), 2u);
  ASSERT_EQ(view.cellStrings()[0].size(), 3u);
  EXPECT_TRUE(view.cellStrings()[0][2].isEmpty()) << "the header's third cell";
  EXPECT_EQ(view.cellStrings()[0][0].formats.front().format.fontWeight(), QFont::DemiBold);
  EXPECT_EQ(view.cellStrings()[1][0].formats.front().format.fontWeight(), QFont::Normal);
  EXPECT_EQ(view.cellStrings()[1][2].text.toStdString(), "3");
}

// The fourth header is empty though its column is trailing, which shows that the alignment is set
// only on cells with text.
TEST(MarkdownTableView, CentredAndTrailingColumnsAlignTheirParagraphs) {
  using md::ColumnAlignment;
  const MarkdownTableView view(
      md::Table{.headers = {"L", "C", "T", ""},
                .rows = {},
                .alignments = {ColumnAlignment::leading, ColumnAlignment::center, ColumnAlignment::trailing,
                               ColumnAlignment::trailing}},
      12);
  const std::vector<vorlix::ui::AttributedString>& header = view.cellStrings()[0];
  EXPECT_EQ(header[0].alignment, std::nullopt);
  EXPECT_EQ(header[1].alignment, Qt::AlignHCenter);
  EXPECT_EQ(header[2].alignment, Qt::AlignRight);
  EXPECT_EQ(header[3].alignment, std::nullopt) << "an empty cell keeps the builder's";
}

// Three columns for three cases: one too wide for the cap, one in between, and one without text,
// where only the padding of 6 on each side remains.
TEST(MarkdownTableView, NaturalWidthsAreTheWidestCellsCappedAndPadded) {
  const std::string long_cell(200, 'w');
  const MarkdownTableView view(md::Table{.headers = {long_cell, "ab", ""}, .rows = {{"a"}}, .alignments = {}}, 12);
  ASSERT_EQ(view.naturalWidths().size(), 3u);
  EXPECT_EQ(view.naturalWidths()[0], 232);
  // The header is semibold: its width as a font of that weight measures it.
  const double ab = QFontMetricsF(AgentSelectableText::systemFont(12, QFont::DemiBold)).horizontalAdvance(
      QStringLiteral("ab"));
  // The tolerance of 1 allows for the font metrics and the view measuring the same text slightly
  // differently.
  EXPECT_NEAR(view.naturalWidths()[1], std::ceil(ab) + 12, 1);
  EXPECT_EQ(view.naturalWidths()[2], 12) << "a column of empty cells";
}

// Three rows give three entries: the header's rule, the rule between the data rows, and null under
// the last.
TEST(MarkdownTableView, TheHeaderRuleIsStrongerAndTheLastRowHasNone) {
  const MarkdownTableView view(md::Table{.headers = {"A"}, .rows = {{"1"}, {"2"}}, .alignments = {}}, 12);
  ASSERT_EQ(view.separators().size(), 3u);
  ASSERT_NE(view.separators()[0], nullptr);
  ASSERT_NE(view.separators()[1], nullptr);
  EXPECT_EQ(view.separators()[0]->opacity(), 1);
  EXPECT_EQ(view.separators()[1]->opacity(), 0.45);
  EXPECT_EQ(view.separators()[2], nullptr);
}

TEST(MarkdownTableView, RowsFillTheirWidthAndStandAsTallAsTheirTallestCell) {
  MarkdownTableView view(
      md::Table{.headers = {"Name", "Note"}, .rows = {{"a", "a note long enough to wrap in a narrow column"}},
                .alignments = {}},
      12);
  // The sum is rounded up once, as the row layout's sizeHint does, not column by column.
  EXPECT_EQ(view.rowViews()[0]->sizeHint().width(),
            static_cast<int>(std::ceil(view.naturalWidths()[0] + view.naturalWidths()[1])))
      << "without a proposal a row is its natural widths";
  // At 200 wide the note no longer fits on one line. The height has to be asked for at that same
  // width for the rows to get the room they need.
  view.resize(200, view.heightForWidth(200));
  view.show();
  QWidget* const row = view.rowViews()[1];
  QList<AgentSelectableText*> cells;
  // The texts sit inside the cell widgets, so the search has to go deeper than the row's direct
  // children. They come in the order the cells were made: name, then note.
  for (QWidget* const child : row->findChildren<QWidget*>()) {
    if (auto* const text = dynamic_cast<AgentSelectableText*>(child)) cells.append(text);
  }
  ASSERT_EQ(cells.size(), 2);
  EXPECT_EQ(row->width(), 200);
  // The 4 is the cell's margin of 2 above and 2 below the text.
  const int tallest = std::max(cells[0]->height(), cells[1]->height()) + 4;
  EXPECT_EQ(row->height(), tallest);
  EXPECT_GT(cells[1]->height(), cells[0]->height()) << "the note wraps";
}

}  // namespace
