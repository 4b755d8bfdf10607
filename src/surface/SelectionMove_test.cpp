// Select-all, the moves of a selection's moving end and keeping it in view,
// on a terminal so wide that a page holds 4 rows, checked against the screen
// copied into a plain grid of characters.

#include "surface/SelectionMove.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "surface/SelectAll.h"
#include "surface/TestSurface.h"

namespace nimbrel::surface {
namespace {

using terminal::Pin;
using terminal::point::Tag;

// A screenful of 6 rows is longer than a page of 4, so moving by one has to pass from one page to
// another.
constexpr std::uint16_t cols = 10000;
constexpr std::uint16_t rows = 6;

struct Cell {
  std::uint16_t x = 0;
  std::uint32_t y = 0;  // counted from the screen's first row

  bool operator==(const Cell&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show cells in failure
// messages.
void PrintTo(const Cell& cell, std::ostream* out) { *out << "(" << cell.x << "," << cell.y << ")"; }

// The screen as characters: 0 for a cell holding none.
struct Grid {
  // The copy is taken once and does not follow later changes to the screen.
  explicit Grid(const terminal::Screen& screen) {
    const terminal::PageList& pages = screen.pages;
    for (std::uint32_t y = 0; y < pages.total_rows; ++y) {
      const Pin row = *pages.pin({Tag::screen, 0, y});
      const terminal::Page& page = row.node->page;
      std::u32string text;
      for (const terminal::Cell& cell : page.getCells(page.getRow(row.y))) {
        // A written space is stored as a space and an empty cell as 0, so holds accepts the first
        // and shows refuses both.
        text.push_back(cell.hasText() ? cell.codepoint() : 0);
      }
      lines.push_back(std::move(text));
    }
  }

  std::uint32_t height() const { return std::uint32_t(lines.size()); }
  bool holds(std::uint16_t x, std::uint32_t y) const { return lines[y][x] != 0; }
  bool rowHolds(std::uint32_t y) const {
    return lines[y].find_first_not_of(char32_t(0)) != std::u32string::npos;
  }
  bool shows(std::uint16_t x, std::uint32_t y) const {
    const char32_t c = lines[y][x];
    return c != 0 && c != U' ' && c != U'\t';
  }
  // Cells in reading order, as indexes.
  std::uint64_t index(const Cell& cell) const { return std::uint64_t{cell.y} * cols + cell.x; }
  // Undoes index: 20005 at 10000 columns is column 5 of row 2.
  Cell at(std::uint64_t index) const { return {std::uint16_t(index % cols), std::uint32_t(index / cols)}; }

  std::optional<Cell> lowestRowHolding() const {
    // The comparison comes before the decrement, so the unsigned y reaches row 0 and stops there
    // without wrapping.
    for (std::uint32_t y = height(); y-- > 0;) {
      if (rowHolds(y)) return Cell{cols - 1, y};
    }
    return std::nullopt;
  }

  // Where each move takes an end at `from`, by the rules written plainly.
  Cell moved(const Cell& from, SelectionMove move) const {
    // Works on row numbers and indexes alone, never on pins or pages, so a mistake in walking the
    // pages cannot slip into the expected result as well.
    switch (move) {
      case SelectionMove::left:
        // The first cell looked at is the one just before the start; from index 0 the loop does
        // not run and the end stays.
        for (std::uint64_t i = index(from); i-- > 0;) {
          if (holds(at(i).x, at(i).y)) return at(i);
        }
        return from;
      case SelectionMove::right:
        for (std::uint64_t i = index(from) + 1; i < std::uint64_t{height()} * cols; ++i) {
          if (holds(at(i).x, at(i).y)) return at(i);
        }
        return from;
      case SelectionMove::up:
        return from.y == 0 ? Cell{0, 0} : Cell{from.x, from.y - 1};
      case SelectionMove::down:
        for (std::uint32_t y = from.y + 1; y < height(); ++y) {
          if (rowHolds(y)) return {from.x, y};
        }
        return {cols - 1, from.y};
      case SelectionMove::page_up:
        return from.y < rows ? Cell{0, 0} : Cell{from.x, from.y - rows};
      case SelectionMove::page_down:
        // Of 24 rows, row 17 is the last with another 6 rows below it, and it goes to row 23
        // although that row is blank. From row 18 on the move is the same as end.
        return from.y + rows < height() ? Cell{from.x, from.y + rows} : moved(from, SelectionMove::end);
      case SelectionMove::home:
        return {0, 0};
      case SelectionMove::end:
        return lowestRowHolding().value_or(from);
      case SelectionMove::beginning_of_line:
        return {0, from.y};
      case SelectionMove::end_of_line:
        return {cols - 1, from.y};
    }
    return from;
  }

  std::vector<std::u32string> lines;
};

// A move missing from this list is not compared with the grid.
const SelectionMove all_moves[] = {
    SelectionMove::left,     SelectionMove::right, SelectionMove::up,  SelectionMove::down,
    SelectionMove::page_up,  SelectionMove::page_down, SelectionMove::home, SelectionMove::end,
    SelectionMove::beginning_of_line, SelectionMove::end_of_line,
};

// Moves ESC [ column G to a column counted from 0.
std::string toColumn(std::uint16_t x) { return "\x1b[" + std::to_string(x + 1) + "G"; }

// GoogleTest builds a new fixture for each test, so a selection or scroll position left by one
// test does not reach the next.
class SelectionMoveTest : public ::testing::Test {
 protected:
  // 24 rows: 18 of scrollback over 6 active ones, on pages of 4 rows. Rows
  // hold a few letters and spaces at random columns; the first starts with
  // spaces, and the last three, as well as a few between, hold nothing.
  void SetUp() override {
    // The fixed seed repeats the same columns on each run with a given standard library.
    std::mt19937 random(37);
    std::uniform_int_distribution<int> column(1, cols - 1);
    // Written spaces at columns 0 and 5 come before the first letter at column 9: left and right
    // stop on them, select-all does not.
    std::string out = " " + toColumn(5) + " " + toColumn(9) + "a";
    for (int line = 1; line < 21; ++line) {
      out += "\r\n";
      // Rows 3, 10 and 17 stay blank, which gives the move down something to pass over.
      if (line % 7 == 3) continue;
      for (int i = 0; i < 3; ++i) out += toColumn(std::uint16_t(column(random))) + (i == 1 ? " " : "x");
    }
    // The text ends on row 20, and three more line feeds add the blank rows 21 to 23.
    out += "\r\n\r\n\r\n";
    s.feed(out);
    // The tests name rows by number, so another layout has to fail here; a fatal failure in SetUp
    // keeps the test body from running.
    ASSERT_EQ(pages().total_rows, 24u);
    ASSERT_EQ(pages().first->page.size.rows, 4);
  }

  terminal::PageList& pages() { return s.screen().pages; }
  // The result is dereferenced unchecked, so the cell must lie on the screen.
  Pin pinOf(const Cell& cell) { return *pages().pin({Tag::screen, cell.x, cell.y}); }
  Cell cellOf(const Pin& pin) {
    const auto point = *pages().pointFromPin(Tag::screen, pin);
    return {point.x, point.y};
  }

  // Selects from the screen's top-left to `end`, the moving end.
  void selectTo(const Cell& end) {
    // A failed ASSERT returns from this helper only, and the calling test carries on.
    ASSERT_TRUE(s.screen().select(terminal::Selection::untracked(pinOf({0, 0}), pinOf(end), false)));
  }
  Cell selectionEnd() { return cellOf(s.screen().selection()->end()); }
  std::uint32_t viewportTop() { return cellOf(pages().topLeftPin(Tag::viewport)).y; }

  TestSurface s{cols, rows};
};

TEST_F(SelectionMoveTest, EveryMoveEndsWhereTheGridSays) {
  const Grid grid(s.screen());
  std::vector<Cell> starts;
  // The rows lie on both sides of page borders (3 and 4, 7 and 8), of the top of the active area
  // (17 and 18) and of the end of the text (20 and 21), besides the very first and last.
  for (const std::uint32_t y : {0u, 1u, 3u, 4u, 7u, 8u, 17u, 18u, 20u, 21u, 23u}) {
    for (const std::uint16_t x : {std::uint16_t(0), std::uint16_t(5), std::uint16_t(777), std::uint16_t(cols - 1)}) {
      starts.push_back({x, y});
    }
  }
  // Starting from each character as well makes left and right leave a cell that itself holds one,
  // which they must not return.
  for (std::uint32_t y = 0; y < grid.height(); ++y) {
    for (std::uint16_t x = 0; x < cols; ++x) {
      if (grid.holds(x, y)) starts.push_back({x, y});
    }
  }
  for (const Cell& start : starts) {
    for (const SelectionMove move : all_moves) {
      SCOPED_TRACE(::testing::Message() << input::enumName(move) << " from " << ::testing::PrintToString(start));
      EXPECT_EQ(cellOf(movedSelectionEnd(s.screen(), pinOf(start), move)), grid.moved(start, move));
    }
  }
}

TEST_F(SelectionMoveTest, EdgesOfTheScreen) {
  struct Case {
    const char* reason;
    Cell from;
    SelectionMove move;
    Cell to;
  };
  // These expectations follow from SetUp: row 20 is the lowest with a character, and 19 + 6 = 25
  // lies past the last row, 23.
  const Case cases[] = {
      {"up on the first row goes to its first column", {9, 0}, SelectionMove::up, {0, 0}},
      {"down with only blank rows below goes to the row's last column", {40, 20}, SelectionMove::down,
       {cols - 1, 20}},
      {"left from the first character stays", {0, 0}, SelectionMove::left, {0, 0}},
      {"page down past the end goes to the last row holding a character", {7, 19}, SelectionMove::page_down,
       {cols - 1, 20}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cellOf(movedSelectionEnd(s.screen(), pinOf(c.from), c.move)), c.to) << c.reason;
  }
}

TEST_F(SelectionMoveTest, TheMovingEndMovesInPlaceAndTheFirstStays) {
  selectTo({9, 0});
  // The address is kept to show that the same pin object is moved and not replaced by a new one.
  const terminal::Pin* tracked_end = &s.screen().selection()->end();
  moveSelectionEnd(s.screen(), SelectionMove::page_down);
  EXPECT_EQ(&s.screen().selection()->end(), tracked_end);
  // A page move is the 6 rows of the screen, not the 4 of a page in memory, and it keeps the
  // column.
  EXPECT_EQ(selectionEnd(), (Cell{9, 6}));
  EXPECT_EQ(cellOf(s.screen().selection()->start()), (Cell{0, 0}));

  // Without a selection, a move must not bring one into being.
  ASSERT_TRUE(s.screen().select(std::nullopt));
  moveSelectionEnd(s.screen(), SelectionMove::home);
  EXPECT_FALSE(s.screen().selection());
}

TEST_F(SelectionMoveTest, SelectAllSpansTheCellsShowingText) {
  const Grid grid(s.screen());
  std::optional<Cell> first;
  std::optional<Cell> last;
  // One pass in reading order finds both bounds: the first match is kept, and the last is
  // overwritten by each later one.
  for (std::uint64_t i = 0; i < std::uint64_t{grid.height()} * cols; ++i) {
    const Cell cell = grid.at(i);
    if (!grid.shows(cell.x, cell.y)) continue;
    if (!first) first = cell;
    last = cell;
  }
  ASSERT_TRUE(first);
  const std::optional<terminal::Selection> bounds = selectAllBounds(s.screen());
  ASSERT_TRUE(bounds);
  EXPECT_EQ(cellOf(bounds->start()), *first);
  EXPECT_EQ(cellOf(bounds->end()), *last);
  EXPECT_EQ(*first, (Cell{9, 0})) << "the spaces before it are left out";
  EXPECT_FALSE(bounds->rectangle);
}

TEST(SelectAll, OnlySpacesAndTabsSelectNothing) {
  TestSurface s(20, 4);
  // The backspace steps back onto the x and the space replaces it, so no letter is left on the
  // second row.
  s.feed("  \t  \r\n \t\t x\x08 ");
  EXPECT_EQ(selectAllBounds(s.screen()), std::nullopt);
}

TEST(SelectAll, FromTheScrollbackToTheLastRow) {
  TestSurface s(20, 4);
  // Six line feeds on 4 rows push three into the scrollback, with q on the first of them. The
  // cursor position counts from 1, so z lands in column 17 of row 3.
  s.feed("   q\r\n\r\n\r\n\r\n\r\n\r\n\x1b[4;18Hz");
  const std::optional<terminal::Selection> bounds = selectAllBounds(s.screen());
  ASSERT_TRUE(bounds);
  const terminal::PageList& pages = s.screen().pages;
  EXPECT_EQ(pages.pointFromPin(Tag::history, bounds->start()), (terminal::point::Point{Tag::history, 3, 0}));
  EXPECT_EQ(pages.pointFromPin(Tag::active, bounds->end()), (terminal::point::Point{Tag::active, 17, 3}));
}

bool readable(const platform::Async& async) {
  // A timeout of 0 makes poll answer at once, and since nothing is read, a pending wake-up stays
  // pending.
  pollfd watched{.fd = async.fd(), .events = POLLIN, .revents = 0};
  return poll(&watched, 1, 0) == 1 && (watched.revents & POLLIN) != 0;
}

TEST_F(SelectionMoveTest, HomeThenKeepInViewShowsTheScreensFirstRow) {
  s.surface->renderer_wakeup = *platform::Async::init();
  selectTo({30, 21});
  // Cleared after selecting, so that the flag checked below was set by the move or by keeping the
  // end in view.
  s.screen().selection_dirty = false;
  moveSelectionEnd(s.screen(), SelectionMove::home);
  ASSERT_TRUE(s.surface->keepSelectionEndInView());
  EXPECT_EQ(pages().topLeftPin(Tag::viewport), (Pin{.node = pages().first}));
  EXPECT_TRUE(s.screen().selection_dirty);
  EXPECT_TRUE(s.screen().dirty);
  EXPECT_TRUE(readable(*s.surface->renderer_wakeup));
}

// From each viewport, an end above it becomes its first row, one below its
// last row, and one within it scrolls nothing.
TEST_F(SelectionMoveTest, KeepInViewScrollsTheLeastThatShowsTheEnd) {
  // 24 - 6 = 18, the top row when the viewport is scrolled all the way down.
  const std::uint32_t active_top = pages().total_rows - rows;
  for (const std::uint32_t top : {0u, 5u, 9u, active_top}) {
    for (std::uint32_t y = 0; y < pages().total_rows; ++y) {
      SCOPED_TRACE(::testing::Message() << "viewport from row " << top << ", end on row " << y);
      s.screen().scroll(terminal::scroll::Top{});
      // Having gone to the top first, the relative scroll lands on the row numbered top.
      s.screen().scroll(terminal::scroll::DeltaRow{std::int64_t(top)});
      ASSERT_EQ(viewportTop(), top);
      selectTo({4, y});
      // Cleared just before the call, so that the scrolls and the selection made above do not
      // count.
      s.screen().dirty = false;
      ASSERT_TRUE(s.surface->keepSelectionEndInView());
      // A viewport from row 5 shows rows 5 to 10. An end on row 3 makes 3 the top, one on row 12
      // makes it 12 - 5 = 7, and one on row 8 leaves it at 5.
      const std::uint32_t expected = y < top ? y : y >= top + rows ? y - (rows - 1) : top;
      EXPECT_EQ(viewportTop(), expected);
      EXPECT_EQ(s.screen().dirty, expected != top);
    }
  }
}

TEST_F(SelectionMoveTest, KeepInViewWithoutASelectionDoesNothing) {
  s.surface->renderer_wakeup = *platform::Async::init();
  // Starting away from the active area would let an unwanted jump down to it show.
  s.screen().scroll(terminal::scroll::Top{});
  ASSERT_TRUE(s.surface->keepSelectionEndInView());
  EXPECT_EQ(viewportTop(), 0u);
  EXPECT_FALSE(readable(*s.surface->renderer_wakeup));
}

}  // namespace
}  // namespace nimbrel::surface
