#include "font/RunIterator.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "support/FontFixtures.h"
#include "support/TestAllocators.h"

namespace nimbrel::font {
namespace {

using nimbrel::testing::FailingAllocator;
using terminal::Cell;

// A grid with a full code point cache and a shaper, both allocating from
// `allocator`, and a row with a grapheme whose first face lacks its mark
// and a run long enough to grow the shaper's text more than once.
struct Walk {
  explicit Walk(Allocator& allocator) : allocator(allocator) {
    Collection collection(heapAllocator(), Collection::LoadOptions{.size = {.points = 10, .xdpi = 72, .ydpi = 72}});
    for (std::string path : {nimbrel::testing::fixtureFont("plain"), std::string(nimbrel::testing::dejavu_sans)}) {
      auto font = platform::fonts::Font::open(*system, path, 0, 12);
      EXPECT_TRUE(font);
      EXPECT_TRUE(collection.addDeferred(DeferredFace{.font = std::move(*font), .variations = {}}, {}));
    }
    ready = bool(grid.init(allocator, std::move(collection), {}, Metrics{}));
    auto made = Shaper::init(allocator, {});
    if (made) shaper.emplace(std::move(*made));
    for (char32_t codepoint = 0xE000; ready && grid.codepoints().available() > 0; ++codepoint) {
      ready = bool(grid.getIndex(allocator, codepoint, Style::regular, std::nullopt));
    }
    ready = ready && shaper.has_value();
    for (char32_t codepoint : U"xxA\u0301fi" + std::u32string(40, U'x')) {
      if (codepoint == 0x0301) {
        row.cells.items().back().setContentTag(Cell::ContentTag::codepoint_grapheme);
        row.graphemes.items().back() = {std::uint32_t(row.codepoints.size()), 1};
        EXPECT_TRUE(row.codepoints.append(heapAllocator(), codepoint));
        continue;
      }
      Cell cell;
      cell.setCodepoint(codepoint);
      EXPECT_TRUE(row.cells.append(heapAllocator(), cell));
      EXPECT_TRUE(row.styles.append(heapAllocator(), terminal::Style{}));
      EXPECT_TRUE(row.graphemes.append(heapAllocator(), {}));
    }
  }
  ~Walk() {
    row.release(heapAllocator());
    shaper.reset();
    if (ready) grid.deinit(allocator);
  }

  // The runs' cell counts, or the first error.
  Result<std::vector<std::uint16_t>> runs() {
    std::vector<std::uint16_t> cells;
    RunIterator iterator(allocator, grid, *shaper, row, std::nullopt);
    while (const auto run = TRY(iterator.next())) cells.push_back(run->cells);
    return cells;
  }

  Allocator& allocator;
  std::unique_ptr<platform::fonts::FontSystem> system = nimbrel::testing::makeFontSystem();
  SharedGrid grid;
  std::optional<Shaper> shaper;
  RunIterator::Row row;
  bool ready = false;
};

// Every allocation the walk makes (growing the code point cache, the
// shaper's text) fails in turn: each failure comes back as OutOfMemory and
// everything taken is given back.
TEST(RunIteratorOutOfMemory, EachFailingAllocationIsAnErrorAndLeaksNothing) {
  std::size_t set_up = 0;
  std::size_t total = 0;
  std::vector<std::uint16_t> expected;
  {
    FailingAllocator counting(0);
    Walk walk(counting);
    ASSERT_TRUE(walk.ready);
    set_up = counting.attempts();
    auto runs = walk.runs();
    ASSERT_TRUE(runs);
    expected = *runs;
    total = counting.attempts();
  }
  ASSERT_GT(total, set_up);
  for (std::size_t fail_at = set_up + 1; fail_at <= total; ++fail_at) {
    FailingAllocator failing(fail_at);
    {
      Walk walk(failing);
      ASSERT_TRUE(walk.ready);
      const auto runs = walk.runs();
      ASSERT_TRUE(failing.failed()) << fail_at;
      ASSERT_FALSE(runs) << "allocation " << fail_at << " failed unseen";
      EXPECT_EQ(runs.error(), Error::OutOfMemory);
      // What the walk had done stays whole: a second walk, allocating
      // again, gives every run.
      EXPECT_EQ(walk.runs(), expected) << fail_at;
    }
    EXPECT_EQ(failing.live_bytes, 0u) << fail_at;
  }
}

}  // namespace
}  // namespace nimbrel::font
