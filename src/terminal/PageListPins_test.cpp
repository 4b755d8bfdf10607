#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "support/TestAllocators.h"
#include "terminal/PageList.h"
#include "terminal/PageListIntegrity.h"

namespace nimbrel::terminal {
namespace {

using nimbrel::testing::CountingAllocator;
using point::Tag;
using Viewport = PageList::Viewport;

#define EXPECT_INTACT(list) EXPECT_EQ(checkIntegrity(list), std::nullopt)

// So wide that a standard block holds 4 rows.
constexpr std::uint16_t cols = 10000;
constexpr std::uint16_t last_col = cols - 1;

// A list of 3 active rows under 7 rows of history, on pages of 4, 4 and 2
// rows, with every row listed top to bottom as the model of the screen.
class PinsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(list.init());
    for (int i = 0; i < 7; ++i) ASSERT_TRUE(list.grow());
    for (PageList::Node* node = list.first; node != nullptr; node = node->next) {
      for (std::uint16_t y = 0; y < node->page.size.rows; ++y) screen.push_back({.node = node, .y = y});
    }
    ASSERT_EQ(screen.size(), 10u);
  }

  Pin row(std::size_t index, std::uint16_t x = 0) const {
    Pin pin = screen[index];
    pin.x = x;
    return pin;
  }

  void scrollTo(Viewport viewport, std::size_t top = 0) {
    list.viewport = viewport;
    list.moveTrackedPin(list.viewport_pin, row(top));
  }

  std::size_t trackedPins() const {
    std::size_t count = 0;
    for (const PageList::Node* node = list.first; node != nullptr; node = node->next) {
      for (const TrackedPinEntry* entry = node->pins.head(); entry != nullptr; entry = entry->next) ++count;
    }
    return count;
  }

  CountingAllocator allocator;
  PageList list{allocator, cols, 3, std::numeric_limits<std::size_t>::max()};
  std::vector<Pin> screen;
};

struct SpaceCase {
  const char* name;
  Tag tag;
  Viewport viewport;
  std::size_t viewport_top;  // for a viewport pin
  std::size_t top;           // the space's first row on the screen
  std::optional<std::size_t> bottom;
};

const std::vector<SpaceCase> spaces{
    {"screen", Tag::screen, Viewport::active, 0, 0, 9},
    {"history", Tag::history, Viewport::active, 0, 0, 6},
    {"active", Tag::active, Viewport::active, 0, 7, 9},
    {"viewport at the active area", Tag::viewport, Viewport::active, 0, 7, 9},
    {"viewport at the top", Tag::viewport, Viewport::top, 0, 0, 2},
    {"viewport at a pin", Tag::viewport, Viewport::pin, 5, 5, 7},
};

TEST_F(PinsFixture, CornersOfEachSpace) {
  for (const SpaceCase& c : spaces) {
    SCOPED_TRACE(c.name);
    scrollTo(c.viewport, c.viewport_top);
    EXPECT_EQ(list.topLeftPin(c.tag), row(c.top));
    EXPECT_EQ(list.bottomRightPin(c.tag),
              c.bottom.transform([&](std::size_t bottom) { return row(bottom, last_col); }));
  }
}

// A point is its space's top row plus y, in column x, while both exist.
TEST_F(PinsFixture, PointsCountRowsFromTheTopOfTheirSpace) {
  for (const SpaceCase& c : spaces) {
    SCOPED_TRACE(c.name);
    scrollTo(c.viewport, c.viewport_top);
    for (std::uint32_t y = 0; y <= screen.size(); ++y) {
      for (const std::uint16_t x : {std::uint16_t(0), std::uint16_t(17), last_col, cols}) {
        const bool exists = x < cols && c.top + y < screen.size();
        EXPECT_EQ(list.pin({c.tag, x, y}), exists ? std::optional(row(c.top + y, x)) : std::nullopt)
            << "x " << x << " y " << y;
      }
    }
  }
}

// A pin's point counts its rows from its space's top, for the viewport from
// where the viewport stands; a pin above the top, or outside the list, has none.
TEST_F(PinsFixture, PointsOfPinsAreTheirRowsBelowTheirSpacesTop) {
  for (const SpaceCase& c : spaces) {
    SCOPED_TRACE(c.name);
    scrollTo(c.viewport, c.viewport_top);
    for (std::size_t i = 0; i < screen.size(); ++i) {
      const std::optional<point::Point> expected =
          i >= c.top ? std::optional(point::Point{c.tag, 17, std::uint32_t(i - c.top)}) : std::nullopt;
      EXPECT_EQ(list.pointFromPin(c.tag, row(i, 17)), expected) << "row " << i;
    }
    PageList::Node stray;
    EXPECT_EQ(list.pointFromPin(c.tag, {.node = &stray}), std::nullopt);
  }
}

TEST(PageListPins, HistoryHasNoBottomWhenTheActiveAreaIsTheWholeList) {
  // 6 rows on pages of 4 and 2: the active area starts at the first row.
  PageList list(heapAllocator(), cols, 6, 0);
  ASSERT_TRUE(list.init());
  EXPECT_EQ(list.bottomRightPin(Tag::history), std::nullopt);
  EXPECT_EQ(list.topLeftPin(Tag::active), (Pin{.node = list.first}));
  EXPECT_EQ(list.pin({Tag::screen, 0, 5}), (Pin{.node = list.last, .y = 1}));
}

TEST_F(PinsFixture, UntrackedPinsGoBackToThePool) {
  const std::size_t before = trackedPins();
  const Pin* pin = list.trackPin(row(4, 2))->release();
  EXPECT_EQ(*pin, row(4, 2));
  EXPECT_EQ(trackedPins(), before + 1);
  EXPECT_INTACT(list);

  const std::size_t allocations = allocator.allocations;
  list.untrackPin(pin);
  EXPECT_EQ(trackedPins(), before);
  const TrackedPin again = *list.trackPin(row(8));
  EXPECT_EQ(again.get(), pin);
  EXPECT_EQ(allocator.allocations, allocations);
  EXPECT_INTACT(list);
}

TEST_F(PinsFixture, UntrackingAPinThatIsNotTrackedLeavesEverythingAlone) {
  TrackedPin held = *list.trackPin(row(4, 2));
  const std::size_t before = trackedPins();
  const Pin copy = *held;
  list.untrackPin(&copy);
  list.untrackPin(nullptr);
  const Pin nowhere;
  list.untrackPin(&nowhere);
  EXPECT_EQ(trackedPins(), before);
  EXPECT_EQ(*held, row(4, 2));
  EXPECT_INTACT(list);
}

TEST_F(PinsFixture, HandlesOwnTheirPinUntilTheyLetGo) {
  const std::size_t before = trackedPins();
  {
    TrackedPin first = *list.trackPin(row(1));
    TrackedPin second = *list.trackPin(row(2));
    EXPECT_EQ(trackedPins(), before + 2);

    TrackedPin moved(std::move(first));
    EXPECT_FALSE(first);
    EXPECT_EQ(*moved, row(1));
    EXPECT_EQ(trackedPins(), before + 2);

    second = std::move(moved);  // lets go of its own pin
    EXPECT_EQ(*second, row(1));
    EXPECT_EQ(trackedPins(), before + 1);
  }
  EXPECT_EQ(trackedPins(), before);
  EXPECT_INTACT(list);
}

// A pin set onto another page is followed there: it is filed under its new
// node, and pruning that node makes it garbage.
TEST(PageListPins, SetPinsAreFollowedOnTheirNewPage) {
  PageList list(heapAllocator(), cols, 3, 0);
  list.min_max_size = 0;
  ASSERT_TRUE(list.init());
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(list.grow());
  PageList::Node* kept = list.last;
  TrackedPin pin = *list.trackPin({.node = kept, .y = 3});
  pin.set({.node = list.first, .y = 2, .x = 9});
  EXPECT_EQ(*pin, (Pin{.node = list.first, .y = 2, .x = 9}));
  EXPECT_INTACT(list);
  ASSERT_TRUE(list.grow());
  EXPECT_EQ(*pin, (Pin{.node = kept, .garbage = true}));
  EXPECT_INTACT(list);
}

}  // namespace
}  // namespace nimbrel::terminal
