#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "support/TestAllocators.h"
#include "terminal/PageList.h"
#include "terminal/TestPrint.h"
#include "terminal/TestResize.h"

namespace nimbrel::terminal {
namespace {

using nimbrel::testing::CountingAllocator;
using point::Tag;

constexpr std::size_t no_limit = std::numeric_limits<std::size_t>::max();

Terminal makeTerminal(Allocator& allocator, std::uint16_t cols, std::uint16_t rows = 24) {
  return *Terminal::init(allocator, {.cols = cols, .rows = rows, .scrollback_limit = no_limit});
}

// The rows as they read at `cols` columns: cut there, or widened with blank
// cells. A spacer head at the old last column no longer wraps anything.
std::vector<RowContent> atWidth(std::vector<RowContent> rows, std::uint16_t cols) {
  for (RowContent& row : rows) {
    if (cols > row.cells.size() && !row.cells.empty() && row.cells.back().wide == Cell::Wide::spacer_head) {
      row.cells.back().wide = Cell::Wide::narrow;
    }
    row.cells.resize(cols);
  }
  return rows;
}

std::uint64_t rowOf(const PageList& list, const Pin& pin) { return list.pointFromPin(Tag::screen, pin)->y; }

struct NodeIdentity {
  const PageList::Node* node;
  std::uint64_t serial;
  bool operator==(const NodeIdentity&) const = default;
};

std::vector<NodeIdentity> nodesOf(const PageList& list) {
  std::vector<NodeIdentity> nodes;
  for (const PageList::Node* node = list.first; node != nullptr; node = node->next) {
    nodes.push_back({node, node->serial});
  }
  return nodes;
}

TEST(PageListResize, WideEnoughPagesGrowColumnsWithoutACopy) {
  CountingAllocator allocator;
  Terminal terminal = makeTerminal(allocator, 215);
  printSample(terminal, 300);
  PageList& list = terminal.screen().pages;
  ASSERT_TRUE(list.resizeWithoutReflow({.cols = 80}));
  ASSERT_LIST_INTACT(list);
  const std::vector<RowContent> before = contentOf(list);
  const std::vector<NodeIdentity> nodes = nodesOf(list);
  const std::size_t allocations = allocator.allocations;

  ASSERT_TRUE(list.resizeWithoutReflow({.cols = 100}));
  EXPECT_EQ(allocator.allocations, allocations);
  EXPECT_EQ(nodesOf(list), nodes);
  EXPECT_EQ(contentOf(list), atWidth(before, 100));
  EXPECT_LIST_INTACT(list);
}

// A size whose pages would pass the grid bound is refused before anything
// is allocated, and the list keeps its size.
TEST(PageListResize, AGridTooLargeIsRefusedWithoutAllocating) {
  CountingAllocator allocator;
  Terminal terminal = makeTerminal(allocator, 80);
  PageList& list = terminal.screen().pages;
  const std::size_t allocations = allocator.allocations;
  EXPECT_EQ(list.resizeWithoutReflow({.cols = 65535, .rows = 65535}), fail(Error::OutOfMemory));
  EXPECT_EQ(allocator.allocations, allocations);
  EXPECT_EQ(list.cols, 80);
  EXPECT_EQ(list.rows, 24);
  EXPECT_LIST_INTACT(list);
}

// Pages laid out for 80 columns are copied into pages of 100, the first
// rows of each filling what the page before has to spare; cells, flags,
// tracked pins and the viewport's cached row stay with their rows.
TEST(PageListResize, NarrowPagesAreRebuiltForMoreColumns) {
  CountingAllocator allocator;
  Terminal terminal = makeTerminal(allocator, 80);
  printSample(terminal, 1500);
  PageList& list = terminal.screen().pages;
  ASSERT_GE(nodesOf(list).size(), 3u);
  const std::vector<RowContent> before = contentOf(list);
  std::vector<std::pair<TrackedPin, point::Point>> pins;
  for (const std::uint32_t row : {0u, 591u, 592u, 700u, 1184u, 1500u}) {
    const Pin at = *list.pin({Tag::screen, std::uint16_t(row % 80), row});
    pins.emplace_back(*list.trackPin(at), *list.pointFromPin(Tag::screen, at));
  }
  list.scroll(scroll::Row{1000});

  ASSERT_TRUE(list.resizeWithoutReflow({.cols = 100}));
  EXPECT_LIST_INTACT(list);
  EXPECT_EQ(contentOf(list), atWidth(before, 100));
  for (const auto& [pin, point] : pins) EXPECT_EQ(list.pointFromPin(Tag::screen, *pin), point);
  EXPECT_EQ(list.viewport_pin_row_offset, 1000u);
  for (const PageList::Node* node = list.first; node != list.last; node = node->next) {
    EXPECT_EQ(node->page.size.rows, node->page.capacity.rows) << "pages before the last are full";
  }
  EXPECT_EQ(list.min_max_size, PageList::minMaxSize(100, 24));
}

// A page wide enough for 150 columns, showing 100: a spacer head in column
// 99 wrapped a wide character that would fit now, so the page is copied,
// making it a plain cell.
TEST(PageListResize, ASpacerHeadInTheLastColumnRebuildsItsPage) {
  for (const bool spacer_head : {false, true}) {
    SCOPED_TRACE(spacer_head);
    PageList list(heapAllocator(), 215, 3, no_limit);
    ASSERT_TRUE(list.init());
    ASSERT_TRUE(list.resizeWithoutReflow({.cols = 100}));
    Page& page = list.first->page;
    const std::span<Cell> wrapped = page.getCells(page.getRow(1));
    wrapped[98].setCodepoint(U'a');
    if (spacer_head) wrapped[99].setWide(Cell::Wide::spacer_head);
    page.getRow(1).setWrap(true);
    const std::span<Cell> next = page.getCells(page.getRow(2));
    next[0].setCodepoint(U'\u4E2D');
    next[0].setWide(Cell::Wide::wide);
    next[1].setWide(Cell::Wide::spacer_tail);
    page.getRow(2).setCont(true);
    std::vector<RowContent> expected = atWidth(contentOf(list), 150);
    const PageList::Node* node = list.first;

    ASSERT_TRUE(list.resizeWithoutReflow({.cols = 150}));
    EXPECT_EQ(list.first != node, spacer_head);
    EXPECT_EQ(contentOf(list), expected);
    EXPECT_LIST_INTACT(list);
  }
}

// At 300 columns a page of 200 holds 159 rows. The last 79 rows of the
// first page use 100 styles, so the page they go to has no room for the
// styles of the next page's first row: that row and the rest of its page
// go to a new page instead.
TEST(PageListResize, RowsStayOutOfAPageAboveWithoutRoomForThem) {
  PageList list(heapAllocator(), 200, 3, no_limit);
  ASSERT_TRUE(list.init());
  const std::uint16_t page_rows = list.first->page.capacity.rows;
  while (list.total_rows < page_rows + 10u) ASSERT_TRUE(list.grow());
  const auto style = [](Page& page, std::uint16_t y, std::uint16_t x, std::uint8_t color) {
    Cell& cell = page.getCells(page.getRow(y))[x];
    cell.setCodepoint(U'a' + color % 26);
    cell.setStyleId(*page.styles.add(page.memory.data(), StyleSetContext{}, foreground({color, 0, 0})));
    page.getRow(y).setStyled(true);
  };
  for (std::uint8_t i = 0; i < 100; ++i) style(list.first->page, std::uint16_t(page_rows - 1u - i % 79u), i, i);
  for (std::uint8_t i = 0; i < 10; ++i) style(list.last->page, 0, i, std::uint8_t(200 + i));
  const std::vector<RowContent> before = contentOf(list);

  ASSERT_TRUE(list.resizeWithoutReflow({.cols = 300}));
  EXPECT_LIST_INTACT(list);
  EXPECT_EQ(contentOf(list), atWidth(before, 300));
  std::vector<std::uint16_t> rows;
  for (const PageList::Node* node = list.first; node != nullptr; node = node->next) {
    rows.push_back(node->page.size.rows);
  }
  EXPECT_EQ(rows, (std::vector<std::uint16_t>{159, std::uint16_t(page_rows - 159u), 10}));
}

TEST(PageListResize, ShrinkingAndGrowingBackKeepsTheKeptColumns) {
  CountingAllocator allocator;
  Terminal terminal = makeTerminal(allocator, 80);
  printSample(terminal, 700);
  PageList& list = terminal.screen().pages;
  std::vector<RowContent> expected = atWidth(contentOf(list), 10);
  // A wide character cut from its tail is gone whole.
  for (RowContent& row : expected) {
    if (row.cells[9].wide == Cell::Wide::wide) row.cells[9] = CellContent{};
  }

  ASSERT_TRUE(list.resizeWithoutReflow({.cols = 10}));
  EXPECT_LIST_INTACT(list);
  EXPECT_EQ(contentOf(list), expected);
  ASSERT_TRUE(list.resizeWithoutReflow({.cols = 80}));
  EXPECT_LIST_INTACT(list);
  EXPECT_EQ(contentOf(list), atWidth(expected, 80));
}

// Cells past the new width give back their graphemes, hyperlinks and
// styles, and the row flags tell only of what is left.
TEST(PageListResize, ShrinkingColumnsReleasesTheCutCells) {
  struct Case {
    const char* reason;
    std::uint16_t x;
    std::u32string text;
    bool styled;
    bool linked;
    std::vector<CellContent> kept;  // columns 8 and 9 afterwards
  };
  const Case cases[] = {
      {"a grapheme past the edge", 50, U"e\u0301", false, false, {narrow(), narrow()}},
      {"a styled and linked cell past the edge", 10, U"a", true, true, {narrow(), narrow()}},
      {"a placeholder past the edge", 60, U"\U0010EEEE", false, false, {narrow(), narrow()}},
      {"a wide character in the new last column goes whole", 9, U"\u4E2D", true, true, {narrow(), narrow()}},
      {"a wide character before it stays", 8, U"\u4E2D", false, false, {wide(U"\u4E2D"), tail()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    CountingAllocator allocator;
    Terminal terminal = makeTerminal(allocator, 80, 3);
    Screen& screen = terminal.screen();
    moveCursor(terminal, c.x, 1);
    if (c.styled) {
      ASSERT_TRUE(screen.setStyleOrDefault(foreground({1, 2, 3})));
    }
    if (c.linked) {
      ASSERT_TRUE(screen.startHyperlink("https://example.com", std::nullopt));
    }
    printChecked(terminal, c.text);
    screen.endHyperlink();
    ASSERT_TRUE(screen.setStyleOrDefault({}));
    PageList& list = screen.pages;
    const TrackedPin pin = *list.trackPin(*list.pin({Tag::active, 50, 1}));

    ASSERT_TRUE(list.resizeWithoutReflow({.cols = 10}));
    EXPECT_LIST_INTACT(list);
    const Page& page = list.first->page;
    const Row& row = page.getRow(1);
    EXPECT_EQ((std::vector{readCell(page, 1, 8), readCell(page, 1, 9)}), c.kept);
    EXPECT_EQ(row.grapheme(), c.kept[0].text.size() > 1);
    EXPECT_EQ(row.styled(), false);
    EXPECT_EQ(row.link(), false);
    EXPECT_EQ(row.kittyPlaceholder(), false);
    EXPECT_EQ(*pin, (Pin{.node = list.first, .y = 1, .x = 9}));
    EXPECT_EQ(list.min_max_size, PageList::minMaxSize(10, 3));
  }
}

// A wide character in the last two columns of a page's last row, cut to
// one column: the edits that look at the cell after a wide one then work
// inside the row, and every reference count holds.
TEST(PageListResize, EditsAfterCuttingAWideCharacterStayInTheirRow) {
  CountingAllocator allocator;
  // One page exactly: the active area's last row is the page's last.
  const std::uint16_t rows = PageList::pageCapacity(80).rows;
  Terminal terminal = makeTerminal(allocator, 80, rows);
  Screen& screen = terminal.screen();
  ASSERT_EQ(screen.pages.first, screen.pages.last);
  const auto last_row = std::uint16_t(rows - 1u);
  ASSERT_TRUE(screen.setStyleOrDefault(foreground({1, 2, 3})));
  ASSERT_TRUE(screen.startHyperlink("https://example.com", std::nullopt));
  for (std::uint16_t y = last_row - 3u; y <= last_row; ++y) {
    moveCursor(terminal, 78, y);
    printChecked(terminal, U"\u4E2D");
  }

  ASSERT_TRUE(screen.pages.resizeWithoutReflow({.cols = 79}));
  terminal.cols = 79;
  terminal.scrolling_region.right = 78;
  screen.cursorReload();
  ASSERT_SCREEN_INTACT(screen);
  EXPECT_EQ(readActive(screen, 78, last_row), narrow());

  terminal.scrolling_region = {.top = std::uint16_t(last_row - 5u), .bottom = last_row, .left = 10, .right = 78};
  moveCursor(terminal, 10, last_row - 3u);
  terminal.deleteLines(2);
  EXPECT_SCREEN_INTACT(screen);
  moveCursor(terminal, 70, last_row);
  terminal.insertBlanks(3);
  EXPECT_SCREEN_INTACT(screen);
  for (const std::uint16_t x : {77, 78}) {
    moveCursor(terminal, x, last_row);
    printChecked(terminal, U"\u4E2D\u4E2D");
  }
  EXPECT_SCREEN_INTACT(screen);
}

// Rows of 1000 columns, 47 to a page.
class RowsFixture {
 public:
  RowsFixture(std::uint16_t rows, std::uint64_t total) : list(heapAllocator(), 1000, rows, no_limit) {
    EXPECT_TRUE(list.init());
    while (list.total_rows < total) EXPECT_TRUE(list.grow());
  }

  Pin at(std::uint64_t row) const { return *list.pin({Tag::screen, 0, std::uint32_t(row)}); }
  Cell& cell(std::uint64_t row, std::uint16_t x = 0) {
    const Pin pin = at(row);
    return pin.node->page.getCells(pin.node->page.getRow(pin.y))[x];
  }
  void write(std::uint64_t row) { cell(row).setCodepoint(U'0' + char32_t(row % 10)); }
  std::uint64_t activeTop() const { return rowOf(list, list.topLeftPin(Tag::active)); }

  PageList list;
};

struct RowsCase {
  const char* reason;
  std::uint16_t rows;
  std::uint64_t total;
  std::vector<std::uint64_t> written;  // rows with text
  std::optional<std::uint64_t> pinned;  // a tracked pin's row
  PageList::Resize resize;
  std::uint64_t expected_total;
  std::uint64_t expected_active_top;
};

TEST(PageListResize, RowsAreAddedOrTakenAtTheBottom) {
  const RowsCase cases[] = {
      {"more rows, cursor above the last row: blank rows appended", 24, 124, {123}, {},
       {.rows = 30, .cursor = PageList::Resize::Cursor{0, 5}}, 130, 100},
      {"more rows, cursor on the last row: the scrollback comes down", 24, 124, {123}, {},
       {.rows = 30, .cursor = PageList::Resize::Cursor{0, 23}}, 124, 94},
      {"more rows without a cursor: the scrollback comes down", 24, 124, {}, {}, {.rows = 30}, 124, 94},
      {"more rows than the list holds: the rest appended", 24, 26, {}, {}, {.rows = 30}, 30, 0},
      {"fewer rows, blank at the bottom: removed", 30, 130, {105}, {}, {.rows = 24}, 124, 100},
      {"fewer rows, text on the last row: all kept", 30, 130, {129}, {}, {.rows = 24}, 130, 106},
      {"fewer rows stop at a row with text", 30, 130, {127}, {}, {.rows = 24}, 128, 104},
      {"fewer rows stop at a tracked pin", 30, 130, {}, 128, {.rows = 24}, 129, 105},
      {"fewer rows never take the scrollback", 60, 61, {}, {}, {.rows = 1}, 2, 1},
  };
  for (const RowsCase& c : cases) {
    SCOPED_TRACE(c.reason);
    RowsFixture fixture(c.rows, c.total);
    PageList& list = fixture.list;
    for (const std::uint64_t row : c.written) fixture.write(row);
    std::optional<TrackedPin> pin;
    if (c.pinned) pin = *list.trackPin(fixture.at(*c.pinned));

    ASSERT_TRUE(list.resizeWithoutReflow(c.resize));
    EXPECT_LIST_INTACT(list);
    EXPECT_EQ(list.rows, *c.resize.rows);
    EXPECT_EQ(list.total_rows, c.expected_total);
    EXPECT_EQ(fixture.activeTop(), c.expected_active_top);
    for (const std::uint64_t row : c.written) EXPECT_TRUE(fixture.cell(row).hasText()) << row;
    EXPECT_EQ(list.min_max_size, PageList::minMaxSize(list.cols, *c.resize.rows));
  }
}

// A bottom row of background colours or styled blanks is blank: it goes,
// with its style references, and comes back empty when its page grows again.
TEST(PageListResize, BlankRowsWithColoursAndStylesAreRemovedWhole) {
  RowsFixture fixture(30, 31);
  PageList& list = fixture.list;
  Page& page = list.last->page;
  Row& bottom = page.getRow(page.size.rows - 1u);
  const std::span<Cell> cells = page.getCells(bottom);
  cells[0].setContentTag(Cell::ContentTag::bg_color_rgb);
  cells[0].setColorRgb({200, 0, 0});
  const StyleSet::Id id = *page.styles.add(page.memory.data(), StyleSetContext{}, foreground({1, 2, 3}));
  cells[1].setStyleId(id);
  bottom.setStyled(true);

  ASSERT_TRUE(list.resizeWithoutReflow({.rows = 28}));
  EXPECT_EQ(list.total_rows, 29u);
  EXPECT_LIST_INTACT(list);
  ASSERT_TRUE(list.resizeWithoutReflow({.rows = 30, .cursor = PageList::Resize::Cursor{0, 0}}));
  EXPECT_EQ(list.total_rows, 31u);
  EXPECT_LIST_INTACT(list);
  EXPECT_EQ(contentOf(list).back(), RowContent{.cells = std::vector<CellContent>(list.cols)});
}

TEST(PageListResize, MoreRowsShowTheActiveAreaOverAViewportPinInIt) {
  RowsFixture fixture(24, 124);
  PageList& list = fixture.list;
  list.scroll(scroll::Row{96});
  ASSERT_EQ(list.viewport, PageList::Viewport::pin);
  ASSERT_TRUE(list.resizeWithoutReflow({.rows = 30}));
  EXPECT_EQ(list.viewport, PageList::Viewport::active);
  EXPECT_LIST_INTACT(list);
}

// A surface with no room asks for no columns or rows; the grid keeps one
// cell.
TEST(PageListResize, NoColumnsOrRowsKeepOneCell) {
  CountingAllocator allocator;
  Terminal terminal = makeTerminal(allocator, 80);
  printSample(terminal, 30);
  PageList& list = terminal.screen().pages;
  ASSERT_TRUE(list.resizeWithoutReflow({.cols = 0, .rows = 0}));
  EXPECT_EQ(list.cols, 1);
  EXPECT_EQ(list.rows, 1);
  EXPECT_LIST_INTACT(list);
}

TEST(PageListResize, AReflowingCallerKeepsItsLeastBudget) {
  RowsFixture fixture(24, 24);
  PageList& list = fixture.list;
  list.min_max_size = 12345;
  ASSERT_TRUE(list.resizeWithoutReflow({.rows = 30, .reflow = true}));
  EXPECT_EQ(list.min_max_size, 12345u);
}

}  // namespace
}  // namespace nimbrel::terminal
