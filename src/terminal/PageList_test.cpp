#include "terminal/PageList.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include "support/LogCapture.h"
#include "support/TestAllocators.h"
#include "terminal/PageListIntegrity.h"

namespace nimbrel::terminal {
namespace {

using nimbrel::testing::CountingAllocator;
using nimbrel::testing::FailingAllocator;
using nimbrel::testing::LogCapture;

#define EXPECT_INTACT(list) EXPECT_EQ(checkIntegrity(list), std::nullopt)

// So wide that a standard block holds 4 rows: pages fill after a few rows.
constexpr std::uint16_t narrow_page_cols = 10000;
constexpr std::uint16_t narrow_page_rows = 4;
// Too wide for the standard budget: each page has a block of its own.
constexpr std::uint16_t wide_cols = 48000;
constexpr std::size_t no_limit = std::numeric_limits<std::size_t>::max();
constexpr std::size_t under_two_pages = std_page_size * 3 / 2;
// A budget that keeps two pages of their own before pruning.
const std::size_t two_wide_pages = 2 * PageLayout::of(PageList::pageCapacity(wide_cols)).total_size;

std::vector<std::uint16_t> pageRows(const PageList& list) {
  std::vector<std::uint16_t> rows;
  for (const PageList::Node* node = list.first; node != nullptr; node = node->next)
    rows.push_back(node->page.size.rows);
  return rows;
}

// Flags the row and writes its first and last cells, so that a row or block handed
// out again without being cleared shows.
void markRow(Page& page, std::uint16_t y) {
  page.getRow(y).setWrap(true);
  const std::span<Page::Cell> cells = page.getCells(page.getRow(y));
  cells.front().word = 0x41 << 2;
  cells.back().word = 0x42 << 2;
}

// Empty cells, and a row word with nothing but its cells offset.
bool rowIsEmpty(const Page& page, std::uint16_t y) {
  const Page::Row& row = page.getRow(y);
  return row.word == row.cells() &&
         std::ranges::all_of(page.getCells(row), [](const Page::Cell& cell) { return cell.word == 0; });
}

// The page's block holds what a page of all its rows laid out in a zeroed
// block holds, byte for byte, but where a page writes before it reads: the
// values of its style set, and the tail past its regions.
::testing::AssertionResult readsAsFreshPage(const Page& page) {
  std::vector<std::byte> fresh(page.memory.size());
  (void)Page::init(page.capacity, fresh);
  const PageLayout layout = PageLayout::of(page.capacity);
  const std::uint64_t values = layout.styles.start + layout.styles_layout.values_start;
  const std::uint64_t metas = layout.styles.start + layout.styles_layout.metas_start;
  for (const auto& [start, end] : {std::pair<std::uint64_t, std::uint64_t>{0, values}, {metas, layout.regions_end}}) {
    const auto differs = std::ranges::mismatch(page.memory.subspan(start, end - start),
                                               std::span(fresh).subspan(start, end - start));
    if (differs.in1 != page.memory.begin() + std::ptrdiff_t(end)) {
      return ::testing::AssertionFailure() << "byte " << (differs.in1 - page.memory.begin()) << " differs";
    }
  }
  return ::testing::AssertionSuccess();
}

void markLastRow(PageList& list) { markRow(list.last->page, list.last->page.size.rows - 1); }
bool lastRowIsEmpty(const PageList& list) { return rowIsEmpty(list.last->page, list.last->page.size.rows - 1); }

// A list with a budget of exactly `explicit_max_size`, however small: the
// least budget for the active area is what these tests vary.
struct BudgetList : PageList {
  BudgetList(Allocator& allocator, std::uint16_t cols, std::uint16_t rows, std::size_t explicit_max_size)
      : PageList(allocator, cols, rows, explicit_max_size) {
    min_max_size = 0;
  }
};

TEST(PageList, PageCapacityFollowsTheWidth) {
  EXPECT_EQ(PageList::pageCapacity(narrow_page_cols), *Page::std_capacity.adjust(narrow_page_cols));
  EXPECT_EQ(PageList::pageCapacity(narrow_page_cols).rows, narrow_page_rows);
  const Page::Capacity wide = PageList::pageCapacity(wide_cols);
  EXPECT_EQ(wide.cols, wide_cols);
  EXPECT_EQ(wide.rows, 1);
  EXPECT_GT(PageLayout::of(wide).total_size, std_page_size);
}

TEST(PageList, LeastBudgetIsOnePageMoreThanTheActiveAreaNeeds) {
  struct Case {
    std::uint16_t cols, rows;
    std::size_t pages;
  };
  for (const Case& c : std::vector<Case>{{80, 24, 2},
                                         {narrow_page_cols, 4, 2},
                                         {narrow_page_cols, 5, 3},
                                         {narrow_page_cols, 9, 4},
                                         {wide_cols, 1, 2},
                                         {wide_cols, 3, 4}}) {
    EXPECT_EQ(PageList::minMaxSize(c.cols, c.rows), c.pages * std_page_size) << c.cols << "x" << c.rows;
  }
}

TEST(PageList, InitLaysOutEmptyPagesHoldingExactlyTheGrid) {
  struct Case {
    std::uint16_t cols, rows;
    std::vector<std::uint16_t> page_rows;
  };
  const std::vector<Case> cases{
      {80, 24, {24}},
      {narrow_page_cols, 1, {1}},
      {narrow_page_cols, 4, {4}},
      {narrow_page_cols, 9, {4, 4, 1}},
      {1, 30000, {23994, 6006}},
      {wide_cols, 3, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.cols << "x" << c.rows);
    CountingAllocator allocator;
    {
      PageList list(allocator, c.cols, c.rows, 0);
      ASSERT_TRUE(list.init());
      EXPECT_INTACT(list);
      EXPECT_EQ(pageRows(list), c.page_rows);
      EXPECT_EQ(list.total_rows, c.rows);
      std::uint64_t serial = 0;
      for (const PageList::Node* node = list.first; node != nullptr; node = node->next) {
        EXPECT_EQ(node->serial, serial++);
        EXPECT_EQ(node->page.capacity, PageList::pageCapacity(c.cols));
        EXPECT_EQ(node->page.size.cols, c.cols);
        for (std::uint16_t y = 0; y < node->page.size.rows; ++y) ASSERT_TRUE(rowIsEmpty(node->page, y));
      }
      EXPECT_EQ(list.page_serial, serial);
      const std::size_t block = std::max(PageLayout::of(PageList::pageCapacity(c.cols)).total_size, std_page_size);
      EXPECT_EQ(list.page_size, c.page_rows.size() * block);
      EXPECT_EQ(*list.viewport_pin, (Pin{.node = list.first}));
      EXPECT_EQ(list.viewport, PageList::Viewport::active);
    }
    EXPECT_EQ(allocator.live_bytes, 0u);
  }
}

// The pages of the active area may take as much as one page can span: at
// 10000 columns, 10485 standard pages of 4 rows (409600 bytes each). A grid
// past that is refused before anything is allocated.
TEST(PageList, GridsWhosePagesWouldSpanMoreThanOnePageCanAreRefused) {
  struct Case {
    std::uint16_t cols, rows;
    bool fits;
  };
  const std::vector<Case> cases{
      {80, 24, true},
      {1, 65535, true},
      {65535, 215, true},  // 215 pages of one row, each a block of its own
      {narrow_page_cols, 41940, true},
      {narrow_page_cols, 41941, false},
      {65535, 65535, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.cols << "x" << c.rows);
    LogCapture log;
    EXPECT_EQ(PageList::checkGridSize(c.cols, c.rows).has_value(), c.fits);
    if (c.fits) continue;
    FailingAllocator allocator(1);
    PageList list(allocator, c.cols, c.rows, 0);
    const Result<void> made = list.init();
    ASSERT_FALSE(made);
    EXPECT_EQ(made.error(), Error::OutOfMemory);
    EXPECT_EQ(allocator.attempts(), 0u);
    EXPECT_EQ(list.first, nullptr);
  }
}

TEST(PageList, RefusedGridIsLogged) {
  LogCapture log;
  EXPECT_FALSE(PageList::checkGridSize(narrow_page_cols, 41941));
  EXPECT_THAT(log.lines(), ::testing::ElementsAre("error(page_list): grid of 10000x41941 cells refused: its pages "
                                                  "would take 4295065600 bytes, more than 4294950912"));
}

// Fails the first, second, ... allocation until the run gets through.
void forEachFailingAllocation(const std::function<void(FailingAllocator&)>& run) {
  for (std::size_t n = 1;; ++n) {
    SCOPED_TRACE(::testing::Message() << "allocation " << n << " fails");
    FailingAllocator allocator(n);
    run(allocator);
    EXPECT_EQ(allocator.live_bytes, 0u);
    if (!allocator.failed() || ::testing::Test::HasFailure()) return;
  }
}

TEST(PageList, InitOutOfMemoryGivesEverythingBack) {
  for (const std::uint16_t cols : {narrow_page_cols, wide_cols}) {
    forEachFailingAllocation([&](FailingAllocator& allocator) {
      PageList list(allocator, cols, 9, 0);
      const Result<void> made = list.init();
      if (allocator.failed()) {
        ASSERT_FALSE(made);
        EXPECT_EQ(made.error(), Error::OutOfMemory);
        EXPECT_EQ(list.first, nullptr);
        EXPECT_EQ(list.last, nullptr);
        EXPECT_EQ(list.page_size, 0u);
        EXPECT_EQ(list.page_serial, 0u);
        EXPECT_EQ(list.viewport_pin, nullptr);
      } else {
        ASSERT_TRUE(made);
        EXPECT_INTACT(list);
      }
    });
  }
}

TEST(PageListGrow, AddsOneEmptyRowWithinAndAcrossPages) {
  PageList list(heapAllocator(), narrow_page_cols, 3, no_limit);
  ASSERT_TRUE(list.init());
  std::vector<std::uint16_t> model{3};
  for (int i = 0; i < 20; ++i) {
    markLastRow(list);
    const bool room = model.back() < narrow_page_rows;
    const PageList::Node* grown = *list.grow();
    if (room) {
      ++model.back();
      EXPECT_EQ(grown, nullptr);
    } else {
      model.push_back(1);
      EXPECT_EQ(grown, list.last);
    }
    EXPECT_EQ(pageRows(list), model);
    EXPECT_TRUE(lastRowIsEmpty(list));
    EXPECT_INTACT(list);
  }
}

// With a budget under two pages, every new page prunes the first one unless
// the rest would not hold the active area. The least budget for the grid
// bounds the memory held.
TEST(PageListGrow, PrunesDownToTheActiveAreaUnderASmallBudget) {
  for (const std::uint16_t rows : {1, 3, 4, 5, 6, 9}) {
    SCOPED_TRACE(::testing::Message() << rows << " rows");
    BudgetList list(heapAllocator(), narrow_page_cols, rows, under_two_pages);
    ASSERT_TRUE(list.init());
    for (int i = 0; i < 100; ++i) {
      markLastRow(list);
      const PageList::Node* first = list.first;
      const bool single = list.first == list.last;
      const std::uint64_t rest_and_new_row = list.total_rows - first->page.size.rows + 1;
      const PageList::Node* grown = *list.grow();
      EXPECT_INTACT(list);
      if (grown != nullptr && !single) {
        EXPECT_EQ(list.first != first, rest_and_new_row >= rows);
      }
      EXPECT_LE(list.page_size,
                std::max(under_two_pages + std_page_size, PageList::minMaxSize(narrow_page_cols, rows)));
    }
  }
}

// A list of 3 rows on 4-row pages under a budget below two pages, grown to
// two full pages: the next row prunes the first page.
struct TwoFullPages {
  TwoFullPages() {
    EXPECT_TRUE(list.init());
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(list.grow());
    EXPECT_EQ(pageRows(list), (std::vector<std::uint16_t>{4, 4}));
    pruned = list.first;
    kept = list.last;
  }

  CountingAllocator allocator;
  BudgetList list{allocator, narrow_page_cols, 3, under_two_pages};
  PageList::Node* pruned = nullptr;
  PageList::Node* kept = nullptr;
};

class PruneFixture : public ::testing::Test, protected TwoFullPages {};

TEST_F(PruneFixture, ReusesTheFirstBlockForTheNewPage) {
  for (std::uint16_t y = 0; y < narrow_page_rows; ++y) markRow(pruned->page, y);
  const std::byte* block = pruned->page.memory.data();
  const std::uint64_t pruned_serial = pruned->serial;
  const std::size_t allocations = allocator.allocations;

  const PageList::Node* grown = *list.grow();
  EXPECT_EQ(grown, pruned);
  EXPECT_EQ(grown->page.memory.data(), block);
  EXPECT_EQ(list.first, kept);
  EXPECT_EQ(list.last, grown);
  EXPECT_EQ(pageRows(list), (std::vector<std::uint16_t>{4, 1}));
  EXPECT_TRUE(lastRowIsEmpty(list));
  EXPECT_EQ(list.page_serial_min, pruned_serial + 1);
  EXPECT_GT(grown->serial, kept->serial);
  EXPECT_EQ(allocator.allocations, allocations);
  EXPECT_INTACT(list);
}

// Whatever the pruned page left anywhere in its block, the reused block holds
// what a new page laid out in a zeroed block holds, once the page has taken
// all its rows into use.
TEST_F(PruneFixture, ReusedBlockMatchesAFreshPage) {
  const std::span<std::byte> old_block{pruned->page.memory.data(), PageList::blockSize(pruned->page)};
  std::fill(old_block.begin(), old_block.end(), std::byte{0xA5});

  const PageList::Node* grown = *list.grow();
  ASSERT_EQ(grown, pruned);
  while (grown->page.size.rows < grown->page.capacity.rows) ASSERT_EQ(*list.grow(), nullptr);
  EXPECT_TRUE(readsAsFreshPage(grown->page));
}

TEST_F(PruneFixture, SteadyGrowthAtTheBudgetAllocatesNothing) {
  ASSERT_TRUE(list.grow());
  const std::size_t allocations = allocator.allocations;
  for (int i = 0; i < 2000; ++i) {
    markLastRow(list);
    ASSERT_TRUE(list.grow());
    ASSERT_TRUE(lastRowIsEmpty(list));
  }
  EXPECT_EQ(allocator.allocations, allocations);
  EXPECT_EQ(list.page_size, 2 * std_page_size);
  EXPECT_INTACT(list);
}

TEST_F(PruneFixture, PinsOnThePrunedPageBecomeGarbageAtTheNewTop) {
  TrackedPin on_pruned = *list.trackPin({.node = pruned, .y = 1, .x = 5});
  TrackedPin on_kept = *list.trackPin({.node = kept, .y = 2, .x = 3});
  ASSERT_TRUE(list.grow());
  EXPECT_EQ(*on_pruned, (Pin{.node = kept, .garbage = true}));
  EXPECT_EQ(*on_kept, (Pin{.node = kept, .y = 2, .x = 3}));
  EXPECT_EQ(*list.viewport_pin, (Pin{.node = kept}));
  EXPECT_INTACT(list);
}

TEST(PageListPrune, ViewportFollowsThePrunedRows) {
  using Viewport = PageList::Viewport;
  struct Case {
    const char* name;
    Viewport viewport;
    bool on_pruned_page;
    std::uint16_t y;
    std::optional<std::uint64_t> offset;
    Viewport viewport_after;
    std::uint16_t y_after;  // on the page after the pruned one
    std::optional<std::uint64_t> offset_after;
  };
  const std::vector<Case> cases{
      {"pin on the pruned page", Viewport::pin, true, 1, 1, Viewport::top, 0, 1},
      {"pin below the pruned page", Viewport::pin, false, 2, 6, Viewport::pin, 2, 2},
      {"pin just below the pruned page", Viewport::pin, false, 0, 4, Viewport::pin, 0, 0},
      {"pin whose offset is unknown", Viewport::pin, true, 3, std::nullopt, Viewport::pin, 0, std::nullopt},
      {"active area", Viewport::active, true, 0, std::nullopt, Viewport::active, 0, std::nullopt},
      {"top", Viewport::top, true, 0, std::nullopt, Viewport::top, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TwoFullPages pages;
    PageList& list = pages.list;
    list.viewport = c.viewport;
    list.moveTrackedPin(list.viewport_pin, {.node = c.on_pruned_page ? pages.pruned : pages.kept, .y = c.y});
    list.viewport_pin_row_offset = c.offset;
    ASSERT_TRUE(list.grow());
    EXPECT_EQ(list.first, pages.kept);
    EXPECT_EQ(list.viewport, c.viewport_after);
    EXPECT_EQ(*list.viewport_pin, (Pin{.node = pages.kept, .y = c.y_after}));
    EXPECT_EQ(list.viewport_pin_row_offset, c.offset_after);
    EXPECT_INTACT(list);
  }
}

// Adding a page when dropping the first would leave the active area short
// keeps the first page, over the budget.
TEST(PageListGrow, KeepsTheFirstPageWhileTheActiveAreaNeedsIt) {
  BudgetList list(heapAllocator(), narrow_page_cols, 6, under_two_pages);
  ASSERT_TRUE(list.init());
  const PageList::Node* first = list.first;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(list.grow());
  EXPECT_EQ(pageRows(list), (std::vector<std::uint16_t>{4, 4, 1}));
  EXPECT_EQ(list.first, first);
  EXPECT_EQ(list.page_serial_min, 0u);
  EXPECT_INTACT(list);
}

// A block of its own is reused for a new page of the same size, as a pooled
// one is: nothing is allocated or freed, and the page is laid out afresh.
TEST(PageListGrow, PrunedBlocksOfTheirOwnServeTheNewPage) {
  CountingAllocator allocator;
  {
    PageList list(allocator, wide_cols, 1, two_wide_pages);
    ASSERT_TRUE(list.init());
    while (list.first == list.last || list.last->page.size.rows < list.last->page.capacity.rows) {
      ASSERT_TRUE(list.grow());
    }
    PageList::Node* pruned = list.first;
    PageList::Node* kept = list.last;
    const std::uint64_t pruned_serial = pruned->serial;
    Page& old_page = pruned->page;
    old_page.getCells(old_page.getRow(0))[3].setCodepoint('x');
    TrackedPin on_pruned = *list.trackPin({.node = pruned, .y = 0});
    const std::size_t allocations = allocator.allocations;
    const std::size_t frees = allocator.frees;

    const PageList::Node* grown = *list.grow();
    EXPECT_EQ(grown, pruned);
    EXPECT_EQ(list.first, kept);
    EXPECT_EQ(list.last, grown);
    EXPECT_EQ(allocator.frees, frees);
    EXPECT_EQ(allocator.allocations, allocations);
    EXPECT_EQ(grown->page.size.rows, 1);
    EXPECT_EQ(grown->page.getCells(grown->page.getRow(0))[3].word, 0u);
    EXPECT_EQ(list.page_size, two_wide_pages);
    EXPECT_EQ(list.page_serial_min, pruned_serial + 1);
    EXPECT_EQ(*on_pruned, (Pin{.node = kept, .garbage = true}));
    EXPECT_INTACT(list);
  }
  EXPECT_EQ(allocator.live_bytes, 0u);
}

// Hands out memory filled with a pattern, as heap memory used before may be.
struct DirtyAllocator final : CountingAllocator {
  void* allocate(std::size_t size, std::size_t alignment) noexcept override {
    void* block = CountingAllocator::allocate(size, alignment);
    if (block != nullptr) std::memset(block, 0xA5, size);
    return block;
  }
};

// Whatever new memory held, every full page holds what a page laid out in a
// zeroed block holds: pooled blocks, preheated or not, and blocks of their
// own.
TEST(PageList, NewBlocksMatchAFreshPageWhateverTheyHeld) {
  for (const std::uint16_t cols : {narrow_page_cols, wide_cols}) {
    for (const std::size_t preheated : {0, 3}) {
      SCOPED_TRACE(::testing::Message() << cols << " columns, " << preheated << " blocks preheated");
      DirtyAllocator allocator;
      PageList list(allocator, cols, 2, no_limit);
      ASSERT_TRUE(list.preheat(0, preheated, 0));
      ASSERT_TRUE(list.init());
      while (pageRows(list).size() < 3 || list.last->page.size.rows < list.last->page.capacity.rows) {
        ASSERT_TRUE(list.grow());
      }
      for (const PageList::Node* node = list.first; node != nullptr; node = node->next) {
        if (node->page.size.rows < node->page.capacity.rows) continue;
        EXPECT_TRUE(readsAsFreshPage(node->page)) << "page " << node->serial;
      }
      EXPECT_INTACT(list);
    }
  }
}

// Released blocks are zeroed and serve the next pages, newest first.
TEST(PageList, ReleasedNodesServeTheNextPagesWithEmptyBlocks) {
  CountingAllocator allocator;
  PageList list(allocator, narrow_page_cols, 3, no_limit);
  ASSERT_TRUE(list.init());
  for (int i = 0; i < 9; ++i) ASSERT_TRUE(list.grow());
  ASSERT_EQ(pageRows(list), (std::vector<std::uint16_t>{4, 4, 4}));
  std::vector<PageList::Node*> released;
  for (int i = 0; i < 2; ++i) {
    PageList::Node* node = list.last;
    for (std::uint16_t y = 0; y < narrow_page_rows; ++y) markRow(node->page, y);
    list.last = node->prev;
    list.last->next = nullptr;
    list.total_rows -= node->page.size.rows;
    list.releaseNode(node);
    released.push_back(node);
  }
  EXPECT_EQ(list.page_size, std_page_size);
  EXPECT_INTACT(list);

  const std::size_t allocations = allocator.allocations;
  for (const PageList::Node* reused : {released[1], released[0]}) {
    for (int i = 0; i < narrow_page_rows; ++i) ASSERT_TRUE(list.grow());
    EXPECT_EQ(list.last, reused);
    for (std::uint16_t y = 0; y < narrow_page_rows; ++y) EXPECT_TRUE(rowIsEmpty(reused->page, y));
  }
  EXPECT_EQ(allocator.allocations, allocations);
  EXPECT_INTACT(list);
}

struct GrowScenario {
  const char* name;
  std::uint16_t cols, rows;
  std::size_t explicit_max_size;
  int grows;
};

// Every allocation of a run fails once in turn. A failed grow leaves the list
// as it was but for a pruned first page; the run then goes on, and nothing
// leaks.
TEST(PageListGrow, OutOfMemoryLeavesTheListIntact) {
  const std::vector<GrowScenario> scenarios{
      {"standard pages", narrow_page_cols, 3, no_limit, 40},
      {"reuse at the budget", narrow_page_cols, 3, under_two_pages, 40},
      {"blocks of their own, pruned", wide_cols, 1, two_wide_pages, 3 * 215},
  };
  for (const GrowScenario& s : scenarios) {
    SCOPED_TRACE(s.name);
    int grow_failures = 0;
    forEachFailingAllocation([&](FailingAllocator& allocator) {
      BudgetList list(allocator, s.cols, s.rows, s.explicit_max_size);
      if (!list.init()) return;
      const Result<TrackedPin> pin = list.trackPin({.node = list.first});
      if (!pin) {
        EXPECT_EQ(pin.error(), Error::OutOfMemory);
        return;
      }
      for (int i = 0; i < s.grows; ++i) {
        const PageList::Node* first = list.first;
        const PageList::Node* last = list.last;
        const std::uint64_t total_rows = list.total_rows;
        const std::uint16_t first_rows = first->page.size.rows;
        const Result<PageList::Node*> grown = list.grow();
        EXPECT_INTACT(list);
        if (grown) continue;
        ++grow_failures;
        EXPECT_EQ(grown.error(), Error::OutOfMemory);
        EXPECT_EQ(list.last, last);
        const bool pruned = list.first != first;
        EXPECT_EQ(list.total_rows, pruned ? total_rows - first_rows : total_rows);
      }
    });
    EXPECT_GT(grow_failures, 0);
  }
}

}  // namespace
}  // namespace nimbrel::terminal
