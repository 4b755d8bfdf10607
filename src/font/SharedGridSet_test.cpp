/*
 * Checks the sharing, freeing and failure handling of the grid set against real font fixtures.
 * Counting allocators show what is freed and in which order, and make a chosen allocation fail;
 * the font system can be told to fail a chosen face. The failure tests walk through the possible
 * points of failure one by one, then ask the same set again to see that nothing stale was left in
 * it. Grid identity is compared by address, so the grids being compared are held at the same time.
 */
#include "font/SharedGridSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <thread>
#include <vector>

#include "config/Config.h"
#include "support/ConfigTesting.h"
#include "support/FontFixtures.h"
#include "support/LogCapture.h"
#include "support/TestAllocators.h"

namespace nimbrel::font {
namespace {

// At 72 dpi a point is one pixel, so this asks for 13 pixels per em.
constexpr DesiredSize thirteen_points{.points = 13, .xdpi = 72, .ydpi = 72};

// Keeps the blocks it frees, in order.
class RecordingAllocator : public testing::CountingAllocator {
 public:
  void free(void* block, std::size_t size, std::size_t alignment) noexcept override {
    // Only the address is kept for later comparison; the block itself is gone after the next call.
    freed.push_back(block);
    CountingAllocator::free(block, size, alignment);
  }
  std::vector<const void*> freed;
};

// Fails the one allocation it is armed for, counted from its first.
class ArmedAllocator : public testing::CountingAllocator {
 public:
  void* allocate(std::size_t size, std::size_t alignment) noexcept override {
    // The failed request is counted too, so the allocator fails once and then works again. With
    // fail_at 5 and 4 allocations made, the next one fails and the count becomes 5; the one after
    // compares 6 with 5 and goes through. A fail_at of 0 never matches.
    if (allocations + 1 == fail_at) {
      ++allocations;
      return nullptr;
    }
    return CountingAllocator::allocate(size, alignment);
  }
  std::size_t fail_at = 0;
};

class SharedGridSetTest : public ::testing::Test {
 protected:
  std::unique_ptr<config::Config> config(std::vector<std::string_view> arguments = {}) {
    auto made = testing::configFromArgs(std::move(arguments));
    EXPECT_TRUE(made);
    return made;
  }

  // The catalog is made from the system and so is declared after it, which makes it go first on
  // teardown. Both outlive the sets, which are local to the test bodies.
  std::unique_ptr<platform::fonts::FontSystem> system_ = testing::makeFontSystem();
  std::unique_ptr<platform::fonts::FontCatalog> catalog_ = testing::makeFontCatalog(*system_);
  testing::LogCapture quiet_;
};

TEST_F(SharedGridSetTest, OneConfigurationSharesOneGridFreedInOrderAfterTheLastRelease) {
  RecordingAllocator allocator;
  {
    SharedGridSet set(allocator, *catalog_);
    auto first = set.acquire(*config(), thirteen_points);
    ASSERT_TRUE(first);
    auto second = set.acquire(*config(), thirteen_points);
    ASSERT_TRUE(second);
    EXPECT_EQ(&first->grid(), &second->grid());
    EXPECT_EQ(&first->key(), &second->key());
    EXPECT_EQ(set.size(), 1u);
    EXPECT_EQ(set.holders(first->key()), 2u);

    // A moved reference hands its share on and releases nothing.
    SharedGridSet::Ref moved = std::move(*second);
    // The moved-from Ref has a null grid, so this returns at once. The second release of moved
    // below does nothing for the same reason.
    second->release();
    EXPECT_EQ(set.holders(first->key()), 2u);
    moved.release();
    moved.release();
    EXPECT_EQ(set.holders(first->key()), 1u);

    SharedGrid& grid = first->grid();
    const void* gray = grid.grayscaleAtlas().pixels().data();
    const void* gray_nodes = grid.grayscaleAtlas().nodes().data();
    const void* color = grid.colorAtlas().pixels().data();
    const void* color_nodes = grid.colorAtlas().nodes().data();
    const void* key = &first->key();
    // The addresses are taken while the grid is alive, and the record is emptied here so that
    // positions count from the last release alone.
    allocator.freed.clear();
    first->release();
    EXPECT_EQ(set.size(), 0u);

    // A block that was never freed gives the length of the list, one past the last valid position,
    // so the check that the key sits at size - 1 also proves that it was freed.
    const auto at = [&](const void* block) {
      return std::size_t(std::ranges::find(allocator.freed, block) - allocator.freed.begin());
    };
    // The two caches, the atlases, the collection with its faces, the grid
    // record, then the key.
    const std::size_t gray_at = at(gray);
    ASSERT_EQ(gray_at, 2u);
    EXPECT_EQ(at(gray_nodes), 3u);
    EXPECT_EQ(at(color), 4u);
    EXPECT_EQ(at(color_nodes), 5u);
    // At least one other block must be freed between the color atlas nodes and the grid record,
    // which leaves room for the collection. With the nodes at 5, the record can be at 7 at the
    // earliest.
    EXPECT_LT(at(color_nodes) + 1, at(&grid));
    EXPECT_LT(at(&grid), at(key));
    EXPECT_EQ(at(key), allocator.freed.size() - 1);
  }
  // Checked outside the block, once the set and its map are gone too.
  EXPECT_EQ(allocator.allocations, allocator.frees);
  EXPECT_EQ(allocator.live_bytes, 0u);
}

TEST_F(SharedGridSetTest, SettingsThatDrawDifferentlyGetTheirOwnGrids) {
  struct Case {
    std::string_view reason;
    std::vector<std::string_view> arguments;
    DesiredSize size = thirteen_points;
  };
  const std::vector<Case> cases = {
      {"points", {}, {.points = 14, .xdpi = 72, .ydpi = 72}},
      {"xdpi", {}, {.points = 13, .xdpi = 96, .ydpi = 72}},
      {"ydpi", {}, {.points = 13, .xdpi = 72, .ydpi = 96}},
      {"synthetic styles", {"--font-synthetic-style=false"}},
      {"a style switched off", {"--font-style-bold=false"}},
      {"a family moved to another style", {"--font-family-bold=DejaVu Sans Mono", "--font-style-bold=Book"}},
      {"its first place", {"--font-family=DejaVu Sans Mono", "--font-style=Book"}},
  };
  // Each case differs from the base in size or in settings, and the last two name the same family
  // and style but in different lists.
  SharedGridSet set(heapAllocator(), *catalog_);
  auto base = set.acquire(*config(), thirteen_points);
  ASSERT_TRUE(base);
  std::vector<SharedGridSet::Ref> held;
  for (const Case& c : cases) {
    auto other = set.acquire(*config(c.arguments), c.size);
    ASSERT_TRUE(other) << c.reason;
    // Every new grid is compared with the base and with all earlier ones. Keeping them in held
    // stops an address from being used again for a later grid, and keeps the entries in the set
    // for the size check.
    for (const auto& ref : held) EXPECT_NE(&ref.grid(), &other->grid()) << c.reason;
    EXPECT_NE(&base->grid(), &other->grid()) << c.reason;
    held.push_back(std::move(*other));
  }
  EXPECT_EQ(set.size(), cases.size() + 1);
  // A style switched off answers as regular in its grid alone.
  auto& no_bold = held[4].grid();
  // held follows the order of cases, so index 4 is the one with bold switched off.
  EXPECT_EQ(*no_bold.getIndex(heapAllocator(), U'A', Style::bold, {}), CollectionIndex(Style::regular, 0));
  EXPECT_EQ(*base->grid().getIndex(heapAllocator(), U'A', Style::bold, {}), CollectionIndex(Style::bold, 0));
}

TEST_F(SharedGridSetTest, TheGridIsMeasuredFromItsPrimaryFaceWithTheAdjustments) {
  SharedGridSet set(heapAllocator(), *catalog_);
  auto plain = set.acquire(*config({"--font-family=DejaVu Sans Mono"}), thirteen_points);
  auto adjusted = set.acquire(*config({"--font-family=DejaVu Sans Mono", "--adjust-cell-height=3"}), thirteen_points);
  ASSERT_TRUE(plain && adjusted);
  Face& primary = **plain->grid().resolver().collection().getFace(CollectionIndex(Style::regular, 0));
  std::array<char, 256> name;
  EXPECT_EQ(*primary.familyName(name), "DejaVu Sans Mono");
  // The expected values are computed from the face the grid itself loaded, so the test doesn't
  // depend on the font's actual numbers.
  const Metrics expected = Metrics::calc(primary.getMetrics());
  EXPECT_EQ(plain->grid().metrics(), expected);
  // The adjustment adds 3 to the height and must leave the width alone.
  EXPECT_EQ(adjusted->grid().metrics().cell_height, expected.cell_height + 3);
  EXPECT_EQ(adjusted->grid().metrics().cell_width, expected.cell_width);
}

TEST_F(SharedGridSetTest, AFailedAllocationLeavesNoEntryAndARetrySucceeds) {
  const auto settings = config({"--font-family=DejaVu Sans Mono", "--font-codepoint-map=U+E000=Icons"});
  // Each pass fails a later allocation, until fail_at lies beyond the last one that acquire makes
  // and the call succeeds.
  for (std::size_t fail_at = 1;; ++fail_at) {
    testing::FailingAllocator allocator(fail_at);
    {
      SharedGridSet set(allocator, *catalog_);
      auto ref = set.acquire(*settings, thirteen_points);
      if (ref) {
        // A success after a failed allocation would mean that the error had been swallowed
        // somewhere.
        EXPECT_FALSE(allocator.failed());
        // Guards against a loop that ends early and has tested almost nothing.
        EXPECT_GT(fail_at, 10u);
        break;
      }
      EXPECT_EQ(ref.error(), Error::OutOfMemory) << fail_at;
      EXPECT_EQ(set.size(), 0u) << fail_at;
      auto retry = set.acquire(*settings, thirteen_points);
      ASSERT_TRUE(retry) << fail_at;
      EXPECT_EQ(set.holders(retry->key()), 1u);
    }
    // By now the retry's Ref and the set are destroyed, so any bytes left come from the failed
    // attempt or its cleanup.
    EXPECT_EQ(allocator.live_bytes, 0u) << fail_at;
  }
}

TEST_F(SharedGridSetTest, AFaceThatCannotBeMadeLeavesNoEntryAndARetrySucceeds) {
  // Families in every style, each discovered, opened and loaded.
  const auto settings = config({"--font-family=JetBrains Mono", "--font-family-bold=JetBrains Mono",
                                "--font-family-italic=JetBrains Mono", "--font-family-bold-italic=JetBrains Mono"});
  std::uint64_t opened = 0;
  {
    SharedGridSet set(heapAllocator(), *catalog_);
    const std::uint64_t before = system_->facesOpened();
    ASSERT_TRUE(set.acquire(*settings, thirteen_points));
    // A first run without failures tells how many faces one acquire opens, which sets the range of
    // the loop below.
    opened = system_->facesOpened() - before;
  }
  ASSERT_GT(opened, 5u);
  std::size_t failures = 0;
  for (std::uint64_t nth = 1; nth <= opened; ++nth) {
    // A new set for each pass means that the grid is built from nothing every time.
    SharedGridSet set(heapAllocator(), *catalog_);
    system_->failFaceCreation(nth);
    auto ref = set.acquire(*settings, thirteen_points);
    // Some faces are only looked at while searching; their failure is
    // passed over.
    if (ref) {
      EXPECT_EQ(set.holders(ref->key()), 1u);
      continue;
    }
    ++failures;
    EXPECT_EQ(set.size(), 0u) << nth;
    EXPECT_TRUE(set.acquire(*settings, thirteen_points)) << nth;
  }
  // Keeps the test from passing when most failures are skipped above. With 9 faces opened, 9 / 2
  // is 4, so at least 5 must make acquire fail.
  EXPECT_GT(failures, opened / 2);
}

TEST_F(SharedGridSetTest, AFullMapThatCannotGrowStillSharesTheGridsItHolds) {
  ArmedAllocator allocator;
  SharedGridSet set(allocator, *catalog_);
  const auto settings = config();
  std::vector<SharedGridSet::Ref> held;
  // What acquiring a held grid allocates: the key, then its contents.
  std::size_t warm = 0;
  {
    auto first = set.acquire(*settings, thirteen_points);
    const std::size_t before = allocator.allocations;
    auto second = set.acquire(*settings, thirteen_points);
    ASSERT_TRUE(first && second);
    // Counted on the second acquire, which finds the entry and builds no grid. Both Refs end with
    // this block, so the set is empty again before it is filled.
    warm = allocator.allocations - before;
  }
  // A new map has room for 6 entries.
  for (float points = 10; set.size() < 6; ++points) {
    // The sizes run from 10 to 15 points, which makes held[0] the 10-point grid.
    held.push_back(std::move(*set.acquire(*settings, {.points = points, .xdpi = 72, .ydpi = 72})));
  }
  // The growth comes after the key is built.
  allocator.fail_at = allocator.allocations + warm + 1;
  auto again = set.acquire(*settings, {.points = 10, .xdpi = 72, .ydpi = 72});
  ASSERT_TRUE(again);
  EXPECT_EQ(&again->grid(), &held[0].grid());
  // Armed again from the current count, as the failed growth and the second key have moved it on.
  allocator.fail_at = allocator.allocations + warm + 1;
  // No entry has 20 points, so there is nothing to share and the growth error comes back.
  auto other = set.acquire(*settings, {.points = 20, .xdpi = 72, .ydpi = 72});
  ASSERT_FALSE(other);
  EXPECT_EQ(other.error(), Error::OutOfMemory);
  EXPECT_EQ(set.size(), 6u);
}

TEST_F(SharedGridSetTest, ThreadsAcquiringOneNewKeyGetOneGrid) {
  SharedGridSet set(heapAllocator(), *catalog_);
  const auto settings = config({"--font-family=DejaVu Sans Mono"});
  // Sized before the threads start, so the elements stay in place and each thread writes to its
  // own.
  std::vector<SharedGridSet::Ref> refs(4);
  {
    std::vector<std::jthread> threads;
    for (auto& ref : refs) {
      // Each thread builds its own key outside the lock. The first to take the lock builds the
      // grid, and the others wait, find the entry and drop their keys.
      threads.emplace_back([&] { ref = std::move(*set.acquire(*settings, thirteen_points)); });
    }
  }
  // The jthreads join when their vector goes out of scope above, so all four shares are in place
  // here.
  EXPECT_EQ(set.size(), 1u);
  for (const auto& ref : refs) EXPECT_EQ(&ref.grid(), &refs[0].grid());
  EXPECT_EQ(set.holders(refs[0].key()), 4u);
}

}  // namespace
}  // namespace nimbrel::font
