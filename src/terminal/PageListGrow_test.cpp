#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "support/LogCapture.h"
#include "support/TestAllocators.h"
#include "terminal/PageList.h"
#include "terminal/PageListIntegrity.h"
#include "terminal/ScreenIntegrity.h"
#include "terminal/Terminal.h"
#include "terminal/TerminalStream.h"
#include "terminal/TestScreen.h"

namespace nimbrel::terminal {
namespace {

using nimbrel::testing::CountingAllocator;
using nimbrel::testing::LogCapture;
using Adjustment = PageList::CapacityAdjustment;

// So wide that a standard block holds 4 rows.
constexpr std::uint16_t narrow_page_cols = 10000;

// A list with a budget of exactly `explicit_max_size`, however small.
struct BudgetList : PageList {
  BudgetList(std::uint16_t rows, std::size_t explicit_max_size)
      : PageList(heapAllocator(), narrow_page_cols, rows, explicit_max_size) {
    min_max_size = 0;
  }
};

// The bytes of the pages that hold rows of the active area: what the budget
// cannot take away.
std::size_t activePagesSize(const PageList& list) {
  std::size_t bytes = 0;
  std::uint64_t rows = 0;
  for (const PageList::Node* node = list.last; node != nullptr && rows < list.rows; node = node->prev) {
    bytes += PageList::blockSize(node->page);
    rows += node->page.size.rows;
  }
  return bytes;
}

// Over the budget, every page left holds rows of the active area.
#define EXPECT_WITHIN_BUDGET(list)                                                                \
  do {                                                                                            \
    EXPECT_EQ(checkIntegrity(list), std::nullopt);                                                \
    const bool first_is_history = (list).total_rows - (list).first->page.size.rows >= (list).rows; \
    EXPECT_TRUE((list).page_size <= (list).maxSize() || !first_is_history)                        \
        << (list).page_size << " bytes of pages, " << (list).total_rows << " rows";              \
  } while (false)

// A split leaves spare rows in the new tail page, so the rows that follow
// add no page and the growth that prunes never comes.
TEST(PageListBudget, SplitsPruneThePagesOverTheBudget) {
  BudgetList list(2, 2 * std_page_size);
  ASSERT_TRUE(list.init());
  const TrackedPin on_first = *list.trackPin({.node = list.first, .y = 1, .x = 3});
  for (int i = 0; i < 12; ++i) {
    ASSERT_TRUE(list.grow());
    PageList::Node* tail = list.last;
    const Result<PageList::Node*> split = list.split(tail, std::uint16_t(tail->page.size.rows - 1));
    ASSERT_TRUE(split);
    // Both halves hold rows of the active area.
    EXPECT_EQ(list.last, *split);
    EXPECT_EQ((*split)->prev, tail);
    EXPECT_WITHIN_BUDGET(list);
  }
  EXPECT_GT(list.page_serial_min, 0u);
  EXPECT_EQ(*on_first, (Pin{.node = list.first, .garbage = true}));
}

// A page grown far past the standard size pushes the history out.
TEST(PageListBudget, GrownPagesPruneThePagesOverTheBudget) {
  LogCapture log;
  BudgetList list(2, 3 * std_page_size);
  ASSERT_TRUE(list.init());
  for (int i = 0; i < 24; ++i) ASSERT_TRUE(list.grow());
  ASSERT_EQ(list.page_size, list.maxSize());
  for (Result<PageList::Node*> grown = list.last; grown; grown = list.increaseCapacity(*grown, Adjustment::styles)) {
    EXPECT_EQ(list.last, *grown);
    EXPECT_WITHIN_BUDGET(list);
  }
  EXPECT_GT(PageList::blockSize(list.last->page), list.maxSize());
}

// Pages split while they held the active area leave it one by one as rows
// are added to the tail's spare rows; the next page added prunes all that
// the budget cannot hold, not only the first.
TEST(PageListBudget, AddedPagesPruneEveryPageOverTheBudget) {
  BudgetList list(4, 2 * std_page_size);
  ASSERT_TRUE(list.init());
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(list.split(list.last, 1));
  ASSERT_EQ(list.page_size, 4 * std_page_size);
  while (list.last->page.size.rows < list.last->page.capacity.rows) ASSERT_EQ(*list.grow(), nullptr);
  const PageList::Node* tail = list.last;
  ASSERT_TRUE(list.grow());
  EXPECT_EQ(list.first, tail);
  EXPECT_WITHIN_BUDGET(list);
}

// Serves the large blocks from a few that it keeps: pages of a very wide
// terminal are blocks of their own, and the heap would give each one back to
// the system, to be faulted in afresh for the next.
class RecyclingAllocator final : public Allocator {
 public:
  ~RecyclingAllocator() override {
    for (const Block& block : blocks_) heapAllocator().free(block.data, block.size, block.alignment);
  }
  void* allocate(std::size_t size, std::size_t alignment) noexcept override {
    if (size < large) return heapAllocator().allocate(size, alignment);
    for (Block& block : blocks_) {
      if (!block.used && block.size >= size && block.alignment == alignment) {
        block.used = true;
        return block.data;
      }
    }
    const std::size_t kept = std::max(size, 2 * large);
    void* data = heapAllocator().allocate(kept, alignment);
    if (data != nullptr) blocks_.push_back({data, kept, alignment, true});
    return data;
  }
  bool resize(void* block, std::size_t old_size, std::size_t new_size, std::size_t alignment) noexcept override {
    return heapAllocator().resize(block, old_size, new_size, alignment);
  }
  void free(void* data, std::size_t size, std::size_t alignment) noexcept override {
    const auto kept = std::ranges::find(blocks_, data, &Block::data);
    if (kept == blocks_.end()) return heapAllocator().free(data, size, alignment);
    kept->used = false;
  }

 private:
  static constexpr std::size_t large = 64 << 20;
  struct Block {
    void* data;
    std::size_t size;
    std::size_t alignment;
    bool used;
  };
  std::vector<Block> blocks_;
};

// A terminal too wide for standard pages, printing a colour of its own in
// every cell: each page is one row, whose style set grows to hold the row's
// colours. Page memory stays within the scrollback limit and the pages of
// the active area.
TEST(PageListBudget, DistinctColoursAtWidthsBeyondTheStandardPage) {
  LogCapture log;
  constexpr std::uint16_t cols = 48000;
  constexpr std::uint64_t scrollback_limit = 10'000'000;
  RecyclingAllocator allocator;
  Terminal terminal = *Terminal::init(allocator, {.cols = cols, .rows = 1, .scrollback_limit = scrollback_limit});
  TerminalStream stream{StreamHandler(terminal)};
  const PageList& list = terminal.screen().pages;
  std::string row;
  std::uint32_t colour = 0;
  // A row and a half: the style set of a page holds 53,248 styles.
  for (int half = 0; half < 3; ++half) {
    row.clear();
    for (std::uint16_t x = 0; x < cols / 2; ++x, ++colour) {
      row += fmt::format("\x1b[38;2;{};{};{}mx", colour >> 16 & 0xFF, colour >> 8 & 0xFF, colour & 0xFF);
    }
    stream.nextSlice(row);
    EXPECT_LE(list.page_size, scrollback_limit + activePagesSize(list)) << "after half row " << half;
    EXPECT_SCREEN_INTACT(terminal.screen());
  }
}

// Counts as CountingAllocator does, and keeps the most bytes live at once.
class PeakAllocator final : public CountingAllocator {
 public:
  void* allocate(std::size_t size, std::size_t alignment) noexcept override {
    void* block = CountingAllocator::allocate(size, alignment);
    peak_bytes = std::max(peak_bytes, live_bytes);
    return block;
  }
  std::size_t peak_bytes = 0;
};

// The most memory a terminal `cols` wide takes while it prints rows of a
// colour of its own in every cell, twice as many as it shows.
std::size_t peakBytesForDistinctColours(std::uint16_t cols) {
  constexpr std::uint16_t rows = 4;
  PeakAllocator allocator;
  {
    Terminal terminal = *Terminal::init(allocator, {.cols = cols, .rows = rows});
    TerminalStream stream{StreamHandler(terminal)};
    std::uint32_t colour = 0;
    for (int y = 0; y < 2 * rows; ++y) {
      std::string row;
      for (std::uint16_t x = 0; x < cols; ++x, ++colour) {
        row += fmt::format("\x1b[38;2;{};{};{}mx", colour >> 16 & 0xFF, colour >> 8 & 0xFF, colour & 0xFF);
      }
      stream.nextSlice(row + "\r\n");
    }
    EXPECT_SCREEN_INTACT(terminal.screen());
  }
  return allocator.peak_bytes;
}

// A row too wide for the standard page budget gets a page of its own, as
// the widest rows within it get one each: memory follows the width, with no
// cliff where rows stop fitting the budget.
TEST(PageListBudget, DistinctColoursJustPastTheStandardPageTakeMemoryAsJustWithin) {
  const std::size_t within = peakBytesForDistinctColours(44000);
  const std::size_t past = peakBytesForDistinctColours(48000);
  EXPECT_LE(past, within / 44 * 48 * 5 / 4) << "within " << within << ", past " << past;
}

// The last page's style set, grown `doublings` times, holding `count`
// distinct styles.
PageList::Node* withStyles(PageList& list, int doublings, int count) {
  PageList::Node* tail = list.last;
  for (int i = 0; i < doublings; ++i) tail = *list.increaseCapacity(tail, Adjustment::styles);
  Page& page = tail->page;
  for (int i = 0; i < count; ++i) {
    Style style;
    style.fg_color = Style::Color::fromRgb({std::uint8_t(i), std::uint8_t(i >> 8), 1});
    EXPECT_TRUE(page.styles.add(page.memory.data(), StyleSetContext{}, style));
  }
  return tail;
}

// Rows added until a page is added; that page.
PageList::Node* growToNextPage(PageList& list) {
  for (;;) {
    if (PageList::Node* added = *list.grow()) return added;
  }
}

// A page after one that needed many styles starts with room for as many:
// the fewest doublings of the standard set whose ids outnumber them. One
// after a page with few styles starts with the standard set again.
TEST(PageListNextPage, StartsWithTheStyleRoomTheLastPageNeeded) {
  PageList list(heapAllocator(), 80, 24, 100'000'000);
  ASSERT_TRUE(list.init());
  const Page::Capacity standard = PageList::pageCapacity(80);
  withStyles(list, 4, 1000);  // 1000 ids: 1024 slots hold 832 items, 2048 hold 1664
  PageList::Node* colourful = growToNextPage(list);
  EXPECT_EQ(colourful->page.capacity, (Page::Capacity{standard.cols, standard.rows, 2048, standard.hyperlink_bytes,
                                                      standard.grapheme_bytes, standard.string_bytes}));
  EXPECT_EQ(growToNextPage(list)->page.capacity, standard);
  EXPECT_EQ(checkIntegrity(list), std::nullopt);
}

// However many styles the last page needed, a new page takes at most half
// the budget, with the largest style set that leaves it there: with the
// least budget, pages stay standard.
TEST(PageListNextPage, StyleRoomStaysWithinHalfTheBudget) {
  for (const std::size_t budget : {std::size_t{0}, std::size_t{1'000'000}}) {
    SCOPED_TRACE(budget);
    PageList list(heapAllocator(), 80, 24, budget);
    ASSERT_TRUE(list.init());
    withStyles(list, 9, 30000);
    const PageList::Node* added = growToNextPage(list);
    EXPECT_LE(PageList::blockSize(added->page), list.maxSize() / 2);
    Page::Capacity doubled = added->page.capacity;
    doubled.styles *= 2;
    EXPECT_GT(PageList::blockSizeFor(doubled), list.maxSize() / 2);
    if (budget == 0) {
      EXPECT_EQ(added->page.capacity, PageList::pageCapacity(80));
    }
    EXPECT_EQ(checkIntegrity(list), std::nullopt);
  }
}

// A page keeps the last page's style set while that page used more than an
// eighth of it, so that pages of colourful output keep one size; with fewer
// it gets the fewest doublings that hold what was used.
TEST(PageListNextPage, KeepsTheLastPagesStyleSetWhileMuchOfItWasUsed) {
  for (const int used : {300, 150}) {  // of the 1664 ids of 2048 slots
    SCOPED_TRACE(used);
    PageList list(heapAllocator(), 80, 24, 100'000'000);
    ASSERT_TRUE(list.init());
    withStyles(list, 4, used);
    EXPECT_EQ(growToNextPage(list)->page.capacity.styles, used == 300 ? 2048 : 256);
  }
}

// Grapheme memory likewise: a page keeps the last page's while that page
// used more than an eighth of it, and the standard room otherwise.
TEST(PageListNextPage, KeepsTheLastPagesGraphemeMemoryWhileMuchOfItWasUsed) {
  for (const int cells : {200, 100}) {  // one chunk each, of the 1024 of 16 KiB
    SCOPED_TRACE(cells);
    PageList list(heapAllocator(), 80, 24, 100'000'000);
    ASSERT_TRUE(list.init());
    PageList::Node* tail = *list.increaseCapacity(list.last, Adjustment::grapheme_bytes);
    Page& page = tail->page;
    for (int i = 0; i < cells; ++i) {
      Row& row = page.getRow(std::size_t(i / 80));
      Cell& cell = page.getCells(row)[std::size_t(i % 80)];
      cell.setCodepoint('e');
      ASSERT_TRUE(page.appendGrapheme(row, cell, 0x301));
    }
    EXPECT_EQ(growToNextPage(list)->page.capacity.grapheme_bytes, cells == 200 ? 16384u : 8192u);
  }
}

// Blocks of their own that pages give back serve the pages output adds:
// rebuilding a page of its own takes a new block and keeps the old one,
// which the next page of that size takes without allocating.
TEST(PageListNextPage, GivenBackBlocksServeNewPagesOfTheirSize) {
  CountingAllocator allocator;
  {
    PageList list(allocator, 80, 24, 100'000'000);
    ASSERT_TRUE(list.init());
    const std::byte* kept_block = withStyles(list, 1, 0)->page.memory.data();  // 256 slots
    const std::size_t allocations = allocator.allocations;
    ASSERT_TRUE(list.increaseCapacity(list.last, std::nullopt));
    EXPECT_EQ(allocator.allocations, allocations + 1);
    withStyles(list, 0, 150);  // enough for the next page to keep 256 slots

    const PageList::Node* added = growToNextPage(list);
    EXPECT_EQ(added->page.capacity.styles, 256);
    EXPECT_EQ(added->page.memory.data(), kept_block);
    EXPECT_EQ(allocator.allocations, allocations + 1);
    EXPECT_EQ(allocator.frees, 0u);
    EXPECT_EQ(checkIntegrity(list), std::nullopt);
  }
  EXPECT_EQ(allocator.live_bytes, 0u);
}

}  // namespace
}  // namespace nimbrel::terminal
