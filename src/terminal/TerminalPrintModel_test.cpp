// Printing against a simple reference: a grid of cells that knows narrow and
// wide characters, soft wrap and scrolling, and nothing of pages.

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "support/TestAllocators.h"
#include "terminal/Terminal.h"
#include "terminal/TestPrint.h"

namespace nimbrel::terminal {
namespace {

using nimbrel::testing::CountingAllocator;
using Wide = Cell::Wide;

// The alphabet of these tests: ASCII is one cell wide, CJK from U+4E00 two.
unsigned widthOf(char32_t c) { return c >= 0x4E00 ? 2 : 1; }

// Keeps the screen as plain rows of cells. print first settles a wrap left pending by the
// character before, then writes one or two cells through put and steps the cursor. softWrap alone
// scrolls and sets the row flags. The cursor stays inside the grid: after the last column is
// filled it waits there with pending_wrap_ set.
class PlainModel {
 public:
  // softWrap sets wrap on the row it leaves and cont on the row it enters; overwriting cells later
  // clears neither.
  struct Line {
    std::vector<CellContent> cells;
    bool wrap = false;
    bool cont = false;
  };

  PlainModel(std::uint16_t cols, std::uint16_t rows) : cols_(cols), lines_(rows, blankLine()) {}

  void moveTo(std::uint16_t x, std::uint16_t y) {
    x_ = x;
    y_ = y;
    pending_wrap_ = false;
  }

  void print(char32_t c) {
    if (pending_wrap_) softWrap();
    // In a single column the branch below would put the tail in column 1, outside the row, so a
    // blank narrow cell is written instead.
    if (widthOf(c) == 2 && cols_ < 2) {
      put(narrow());
    } else if (widthOf(c) == 2) {
      // With 5 columns and the cursor in column 4, that column gets a spacer head, the character
      // takes columns 0 and 1 of the next row, and the cursor ends in column 2.
      if (x_ == cols_ - 1) {
        put(head());
        softWrap();
      }
      put(wide(std::u32string(1, c)));
      ++x_;
      put(tail());
    } else {
      put(narrow(std::u32string(1, c)));
    }
    if (x_ == cols_ - 1) {
      pending_wrap_ = true;
    } else {
      ++x_;
    }
  }

  const std::vector<Line>& lines() const { return lines_; }
  std::uint16_t x() const { return x_; }
  std::uint16_t y() const { return y_; }
  bool pendingWrap() const { return pending_wrap_; }

 private:
  Line blankLine() const { return {std::vector<CellContent>(cols_), false, false}; }

  // wrap is set first, while y_ still names the row being left. At the bottom the top line is
  // dropped and a blank one appended, so the same y_ then names the new line, even when there is
  // just one row.
  void softWrap() {
    lines_[y_].wrap = true;
    if (y_ + 1u == lines_.size()) {
      lines_.erase(lines_.begin());
      lines_.push_back(blankLine());
    } else {
      ++y_;
    }
    lines_[y_].cont = true;
    x_ = 0;
    pending_wrap_ = false;
  }

  // A wide character loses both halves when one is overwritten.
  void put(CellContent content) {
    std::vector<CellContent>& cells = lines_[y_].cells;
    const Wide old = cells[x_].wide;
    // The same kind over itself needs no repair: a wide character printed exactly over another
    // replaces the first half, and the tail put next replaces the second. Otherwise the orphaned
    // half is blanked: a narrow character on a tail in column 3 clears column 2.
    if (old != content.wide && (old == Wide::wide || old == Wide::spacer_tail)) {
      if (old == Wide::wide && x_ + 1 < cols_) cells[x_ + 1] = {};
      if (old == Wide::spacer_tail) cells[x_ - 1] = {};
      // A wide character in column 0 may have wrapped there, leaving a spacer head at the end of
      // the row above. Once either half is overwritten, in column 0 or 1, that head has nothing to
      // stand for and turns narrow.
      CellContent* above = y_ > 0 && x_ < 2 ? &lines_[y_ - 1].cells.back() : nullptr;
      if (above != nullptr && above->wide == Wide::spacer_head) above->wide = Wide::narrow;
    }
    cells[x_] = std::move(content);
  }

  // Must stay declared before lines_: members are initialised in declaration order, and
  // blankLine() reads cols_ while lines_ is built.
  std::uint16_t cols_;
  std::vector<Line> lines_;
  std::uint16_t x_ = 0;
  std::uint16_t y_ = 0;
  bool pending_wrap_ = false;
};

// The first row whose cells differ ends the comparison, as ASSERT_EQ returns from this function,
// but the calling test goes on.
void expectSameScreen(const Screen& screen, const PlainModel& model) {
  for (std::uint32_t y = 0; y < model.lines().size(); ++y) {
    const PlainModel::Line& line = model.lines()[y];
    ASSERT_EQ(activeRow(screen, y), line.cells) << "row " << y;
    EXPECT_EQ(activeRowWord(screen, y).wrap(), line.wrap) << "row " << y;
    EXPECT_EQ(activeRowWord(screen, y).cont(), line.cont) << "row " << y;
  }
  EXPECT_EQ(screen.cursor.x, model.x());
  EXPECT_EQ(screen.cursor.y, model.y());
  EXPECT_EQ(screen.cursor.pending_wrap, model.pendingWrap());
}

struct Size {
  std::uint16_t cols, rows;

  friend void PrintTo(const Size& size, std::ostream* out) { *out << size.cols << "x" << size.rows; }
};

class AgainstModel : public ::testing::TestWithParam<Size> {};

// Runs of text, often longer than a row, between random cursor moves; the
// screen is checked after each run.
TEST_P(AgainstModel, RandomTextAndMoves) {
  const auto [cols, rows] = GetParam();
  // Fixed seeds draw the same texts and moves every time, so the seed and step in a failure
  // message are enough to find it again.
  for (unsigned seed = 1; seed <= 5; ++seed) {
    CountingAllocator allocator;
    Terminal terminal = *Terminal::init(allocator, {.cols = cols, .rows = rows, .scrollback_limit = 2'000'000});
    PlainModel model(cols, rows);
    std::mt19937 random(seed);
    for (int step = 0; step < 200; ++step) {
      if (random() % 3 == 0) {
        const auto x = std::uint16_t(random() % cols);
        const auto y = std::uint16_t(random() % rows);
        moveCursor(terminal, x, y);
        model.moveTo(x, y);
        continue;
      }
      const std::size_t length = 1 + random() % (3u * cols);
      std::u32string text;
      for (std::size_t i = 0; i < length; ++i) {
        text += random() % 4 == 0 ? char32_t(0x4E00 + random() % 64) : char32_t('a' + random() % 26);
      }
      for (const char32_t c : text) {
        ASSERT_TRUE(terminal.print(c));
        model.print(c);
      }
      ASSERT_SCREEN_INTACT(terminal.screen()) << "seed " << seed << " step " << step;
    }
    // The model is compared once per seed, after the last step; inside the loop the screen is only
    // checked for being intact.
    expectSameScreen(terminal.screen(), model);
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, AgainstModel,
                         ::testing::Values(Size{1, 1}, Size{2, 2}, Size{5, 3}, Size{7, 4}, Size{80, 24},
                                           Size{1000, 60}),
                         [](const auto& info) { return ::testing::PrintToString(info.param); });

// 1000 columns: 47 rows to a page, so the 60 rows of the active area always
// span two pages.
class ThousandColumns : public ::testing::Test {
 protected:
  static constexpr std::uint16_t cols = 1000;
  static constexpr std::uint16_t rows = 60;
  static constexpr std::uint16_t page_rows = 47;

  ThousandColumns() : terminal(*Terminal::init(allocator, {.cols = cols, .rows = rows})) {
    terminal.modes.set(Mode::grapheme_cluster, true);
  }

  // The tests below count on rows 46 and 47 lying in different pages. ASSERT macros return, which
  // a constructor does not allow; failing here keeps the test body from running.
  void SetUp() override { ASSERT_EQ(PageList::pageCapacity(cols).rows, page_rows); }

  const PageList::Node* nodeOfRow(std::uint32_t y) const {
    return terminal.screen().pages.pin({point::Tag::active, 0, y})->node;
  }

  // Declared before the terminal that uses it, so that it is built first and destroyed last.
  CountingAllocator allocator;
  Terminal terminal;
};

// The cluster's base and marks leave the last row of one page for the first
// row of the next.
TEST_F(ThousandColumns, ClusterGrowingAtTheMarginMovesToTheNextPage) {
  ASSERT_NE(nodeOfRow(page_rows - 1), nodeOfRow(page_rows));
  moveCursor(terminal, cols - 1, page_rows - 1);
  printChecked(terminal, U"\u0915\u094D\u0937");
  const Screen& screen = terminal.screen();
  EXPECT_EQ(activeRow(screen, page_rows - 1).back(), head());
  EXPECT_EQ(readActive(screen, 0, page_rows), wide(U"\u0915\u094D\u0937"));
  EXPECT_EQ(readActive(screen, 1, page_rows), tail());
  EXPECT_TRUE(activeRowWord(screen, page_rows - 1).wrap());
  EXPECT_TRUE(activeRowWord(screen, page_rows).cont());
  EXPECT_EQ(screen.cursor.x, 2);
  EXPECT_EQ(screen.cursor.y, page_rows);
}

// At the bottom the wrap scrolls: the row with the spacer head goes up one.
TEST_F(ThousandColumns, ClusterGrowingAtTheBottomScrolls) {
  moveCursor(terminal, cols - 1, rows - 1);
  printChecked(terminal, U"\u2764\uFE0E\uFE0F");
  const Screen& screen = terminal.screen();
  EXPECT_EQ(activeRow(screen, rows - 2).back(), head());
  EXPECT_EQ(readActive(screen, 0, rows - 1), wide(U"\u2764\uFE0E\uFE0F"));
  EXPECT_EQ(screen.cursor.y, rows - 1);
  EXPECT_EQ(screen.cursor.x, 2);
}

TEST_F(ThousandColumns, InsertModeAcrossTheRowOfAnotherPage) {
  moveCursor(terminal, 0, page_rows);
  printChecked(terminal, U"\u4E2Dxyz");
  terminal.modes.set(Mode::insert, true);
  moveCursor(terminal, 1, page_rows);
  // The e pushes the cells from column 1 on right by one, which splits the wide character: columns
  // 0 and 2 end blank and x moves from 2 to 3. The accent joins the e and shifts nothing more.
  printChecked(terminal, U"e\u0301");
  EXPECT_EQ(activeRow(terminal.screen(), page_rows)[0], narrow());
  EXPECT_EQ(readActive(terminal.screen(), 1, page_rows), narrow(U"e\u0301"));
  EXPECT_EQ(readActive(terminal.screen(), 2, page_rows), narrow());
  EXPECT_EQ(readActive(terminal.screen(), 3, page_rows), narrow(U"x"));
}

}  // namespace
}  // namespace nimbrel::terminal
