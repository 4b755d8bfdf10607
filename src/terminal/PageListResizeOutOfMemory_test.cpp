// Every allocation that widening the columns makes fails in turn. Each
// failure leaves the list at its old width with its content, least budget
// and pins, and the same resize succeeds afterwards.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "support/TestAllocators.h"
#include "terminal/PageList.h"
#include "terminal/TestResize.h"

namespace nimbrel::terminal {
namespace {

using nimbrel::testing::CountingAllocator;
using nimbrel::testing::FailingAllocator;
using point::Tag;

constexpr std::size_t no_limit = std::numeric_limits<std::size_t>::max();

// A page list with content and tracked pins, made the same way each time.
class Sample {
 public:
  virtual ~Sample() = default;
  virtual PageList& list() = 0;

  // Pins on rows spread over the list.
  void trackPins() {
    const std::uint64_t total = list().total_rows;
    for (std::uint64_t row = 0; row < total; row += total / 7 + 1) {
      const auto column = std::uint16_t(row % list().cols);
      pins.push_back(*list().trackPin(*list().pin({Tag::screen, column, std::uint32_t(row)})));
    }
  }

  std::vector<point::Point> pinPoints() {
    std::vector<point::Point> points;
    for (const TrackedPin& pin : pins) points.push_back(*list().pointFromPin(Tag::screen, *pin));
    return points;
  }

  std::vector<TrackedPin> pins;
};

// 300 lines of every kind of content at 200 columns: pages of 238 rows,
// which hold 159 rows at 300 columns, so rows move up into new pages.
class PrintedSample : public Sample {
 public:
  explicit PrintedSample(Allocator& allocator)
      : terminal(*Terminal::init(allocator, {.cols = 200, .rows = 24, .scrollback_limit = no_limit})) {
    printSample(terminal, 300);
    trackPins();
    list().scroll(scroll::Row{100});
  }
  ~PrintedSample() override { pins.clear(); }
  PageList& list() override { return terminal.screen().pages; }

  Terminal terminal;
};

// Pages whose grapheme memory grew past a standard block: each of them,
// and each page widened from one, has a block of its own.
class GrownSample : public Sample {
 public:
  explicit GrownSample(Allocator& allocator) : pages(allocator, 200, 3, no_limit) {
    EXPECT_TRUE(pages.init());
    while (pages.total_rows < 500) EXPECT_TRUE(pages.grow());
    for (PageList::Node* node = pages.first; node != nullptr; node = node->next) {
      for (int i = 0; i < 3; ++i) node = *pages.increaseCapacity(node, PageList::CapacityAdjustment::grapheme_bytes);
      EXPECT_GT(node->page.memory.size(), std_page_size);
      Page& page = node->page;
      const std::span<Cell> cells = page.getCells(page.getRow(0));
      cells[7].setCodepoint(U'w');
      cells[7].setStyleId(*page.styles.add(page.memory.data(), StyleSetContext{}, foreground({9, 9, 9})));
      page.getRow(0).setStyled(true);
    }
    trackPins();
  }
  ~GrownSample() override { pins.clear(); }
  PageList& list() override { return pages; }

  PageList pages;
};

// The rows with a spacer head at the end read as a plain cell, as a page
// widened before the failure keeps them.
std::vector<RowContent> spacerHeadsPlain(std::vector<RowContent> rows) {
  for (RowContent& row : rows) {
    if (row.cells.back().wide == Cell::Wide::spacer_head) row.cells.back().wide = Cell::Wide::narrow;
  }
  return rows;
}

struct Case {
  const char* reason;
  std::function<std::unique_ptr<Sample>(Allocator&)> make;
  std::uint16_t cols;
};

TEST(PageListResizeOutOfMemory, WideningRollsBackEachFailedPage) {
  const Case cases[] = {
      {"pooled pages", [](Allocator& allocator) { return std::make_unique<PrintedSample>(allocator); }, 300},
      {"pages in blocks of their own", [](Allocator& allocator) { return std::make_unique<GrownSample>(allocator); },
       300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    CountingAllocator counting;
    const std::size_t setup = [&] {
      const std::unique_ptr<Sample> sample = c.make(counting);
      return counting.allocations;
    }();
    const std::size_t resize = [&] {
      const std::unique_ptr<Sample> sample = c.make(counting);
      const std::size_t before = counting.allocations;
      EXPECT_TRUE(sample->list().resizeWithoutReflow({.cols = c.cols}));
      return counting.allocations - before;
    }();
    ASSERT_GT(resize, 2u);

    for (std::size_t failing = 1; failing <= resize; ++failing) {
      SCOPED_TRACE(failing);
      FailingAllocator allocator(setup + failing);
      const std::unique_ptr<Sample> sample = c.make(allocator);
      PageList& list = sample->list();
      const std::uint16_t cols = list.cols;
      const std::size_t min_max_size = list.min_max_size;
      const std::vector<RowContent> content = contentOf(list);
      const std::vector<point::Point> pins = sample->pinPoints();
      const std::optional<std::uint64_t> viewport_row = list.viewport_pin_row_offset;

      const Result<void> resized = list.resizeWithoutReflow({.cols = c.cols});
      ASSERT_TRUE(allocator.failed());
      ASSERT_FALSE(resized);
      ASSERT_EQ(resized.error(), Error::OutOfMemory);
      ASSERT_LIST_INTACT(list);
      EXPECT_EQ(list.cols, cols);
      EXPECT_EQ(list.min_max_size, min_max_size);
      EXPECT_EQ(spacerHeadsPlain(contentOf(list)), spacerHeadsPlain(content));
      EXPECT_EQ(sample->pinPoints(), pins);
      EXPECT_EQ(list.viewport_pin_row_offset, viewport_row);

      // The next allocations succeed.
      ASSERT_TRUE(list.resizeWithoutReflow({.cols = c.cols}));
      EXPECT_LIST_INTACT(list);
      EXPECT_EQ(sample->pinPoints(), pins);
      EXPECT_EQ(list.cols, c.cols);
    }
  }
}

// Rows added before an allocation failed stay, and the active area holds
// them: it never has more rows than the list.
TEST(PageListResizeOutOfMemory, AddingRowsKeepsTheRowsThatCame) {
  for (const bool cursor : {false, true}) {
    SCOPED_TRACE(cursor);
    const auto make = [](Allocator& allocator) {
      auto list = std::make_unique<PageList>(allocator, 10000, 4, no_limit);
      EXPECT_TRUE(list->init());
      return list;
    };
    PageList::Resize resize{.rows = 40};
    if (cursor) resize.cursor = PageList::Resize::Cursor{0, 0};
    CountingAllocator counting;
    const std::unique_ptr<PageList> counted = make(counting);
    const std::size_t setup = counting.allocations;
    ASSERT_TRUE(counted->resizeWithoutReflow(resize));
    const std::size_t allocations = counting.allocations - setup;
    ASSERT_GT(allocations, 2u);

    for (std::size_t failing = 1; failing <= allocations; ++failing) {
      SCOPED_TRACE(failing);
      FailingAllocator allocator(setup + failing);
      const std::unique_ptr<PageList> list = make(allocator);
      const std::size_t min_max_size = list->min_max_size;
      const Result<void> resized = list->resizeWithoutReflow(resize);
      ASSERT_FALSE(resized);
      EXPECT_EQ(resized.error(), Error::OutOfMemory);
      EXPECT_LIST_INTACT(*list);
      EXPECT_EQ(list->rows, list->total_rows);
      EXPECT_GE(list->rows, 4);
      EXPECT_LT(list->rows, 40);
      EXPECT_EQ(list->min_max_size, min_max_size);
    }
  }
}

}  // namespace
}  // namespace nimbrel::terminal
