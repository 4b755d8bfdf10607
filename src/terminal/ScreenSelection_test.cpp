#include <gtest/gtest.h>

#include <vector>

#include "terminal/TestScreen.h"
#include "terminal/Terminal.h"

namespace nimbrel::terminal {
namespace {

using nimbrel::testing::CountingAllocator;
using nimbrel::testing::FailingAllocator;

constexpr Terminal::Options small{.cols = 10, .rows = 4, .scrollback_limit = 100'000};

Pin at(const Screen& screen, std::uint16_t x, std::uint32_t y) { return *screen.pages.pin({point::Tag::screen, x, y}); }

TEST(ScreenSelect, TracksTheEndsAndFollowsTheText) {
  CountingAllocator allocator;
  Terminal terminal = *Terminal::init(allocator, small);
  Screen& screen = terminal.screen();
  ASSERT_TRUE(terminal.printString("first\nsecond\nthird"));
  ASSERT_TRUE(screen.select(Selection::untracked(at(screen, 1, 1), at(screen, 3, 2), true)));
  const Selection& selected = *screen.selection();
  EXPECT_TRUE(selected.isTracked());
  EXPECT_TRUE(selected.rectangle);
  EXPECT_TRUE(screen.selection_dirty);

  // Two lines more push the first one into the scrollback: the ends stay on their text.
  ASSERT_TRUE(terminal.printString("\nfourth\nfifth"));
  EXPECT_EQ(selected.start(), at(screen, 1, 1));
  EXPECT_EQ(selected.end(), at(screen, 3, 2));
  EXPECT_SCREEN_INTACT(screen);
}

TEST(ScreenSelect, StoresItsOwnTrackedSelectionAsItIs) {
  CountingAllocator allocator;
  Terminal terminal = *Terminal::init(allocator, small);
  Screen& screen = terminal.screen();
  ASSERT_TRUE(screen.select(Selection::untracked(at(screen, 0, 0), at(screen, 4, 1), false)));
  const Pin* start = &screen.selection()->start();
  const std::size_t allocations = allocator.allocations;
  screen.selection_dirty = false;

  const Selection same = *screen.selection();
  ASSERT_TRUE(screen.select(same));
  EXPECT_EQ(&screen.selection()->start(), start);
  EXPECT_TRUE(screen.selection_dirty);
  EXPECT_EQ(allocator.allocations, allocations);
}

// Ends tracked by someone else get tracked pins of the screen's own, so the
// selection outlives their owner's.
TEST(ScreenSelect, CopiesEndsTrackedByOthers) {
  CountingAllocator allocator;
  Terminal terminal = *Terminal::init(allocator, small);
  Screen& screen = terminal.screen();
  {
    TrackedPin start = *screen.pages.trackPin(at(screen, 2, 0));
    TrackedPin end = *screen.pages.trackPin(at(screen, 5, 0));
    ASSERT_TRUE(screen.select(Selection::tracked(start.get(), end.get(), false)));
    EXPECT_NE(&screen.selection()->start(), start.get());
  }
  EXPECT_EQ(screen.selection()->start(), at(screen, 2, 0));
  EXPECT_EQ(screen.selection()->end(), at(screen, 5, 0));
  EXPECT_SCREEN_INTACT(screen);
}

TEST(ScreenSelect, NoneClearsTheSelectionAndGivesItsPinsBack) {
  CountingAllocator allocator;
  Terminal terminal = *Terminal::init(allocator, small);
  Screen& screen = terminal.screen();
  ASSERT_TRUE(screen.select(Selection::untracked(at(screen, 0, 0), at(screen, 4, 1), false)));
  const Pin* start = &screen.selection()->start();
  screen.selection_dirty = false;
  ASSERT_TRUE(screen.select(std::nullopt));
  EXPECT_FALSE(screen.selection());
  EXPECT_TRUE(screen.selection_dirty);
  // The pool hands the pin out again.
  const TrackedPin again = *screen.pages.trackPin(at(screen, 0, 0));
  const TrackedPin other = *screen.pages.trackPin(at(screen, 0, 0));
  EXPECT_TRUE(again.get() == start || other.get() == start);
}

// Typing clears the selection at every key: with none there, the screen
// asks for no redraw.
TEST(ScreenSelect, NoneWithNothingSelectedAsksForNoRedraw) {
  CountingAllocator allocator;
  Terminal terminal = *Terminal::init(allocator, small);
  Screen& screen = terminal.screen();
  screen.selection_dirty = false;
  ASSERT_TRUE(screen.select(std::nullopt));
  EXPECT_FALSE(screen.selection());
  EXPECT_FALSE(screen.selection_dirty);
}

// With no free pin in the pool and no memory for more, a new selection fails
// and the old one stays, pins and all; a first pin taken is given back.
TEST(ScreenSelect, KeepsTheOldSelectionWhenPinsCannotBeHad) {
  const std::size_t made = allocationsOf([](Allocator& allocator) { (void)Terminal::init(allocator, small); });
  for (std::size_t free_pins = 0; free_pins <= 2; ++free_pins) {
    SCOPED_TRACE(free_pins);
    FailingAllocator allocator(made + 1, true);
    Terminal terminal = *Terminal::init(allocator, small);
    Screen& screen = terminal.screen();
    ASSERT_TRUE(screen.select(Selection::untracked(at(screen, 1, 0), at(screen, 2, 1), false)));
    const Pin* start = &screen.selection()->start();
    const Pin* end = &screen.selection()->end();

    std::vector<TrackedPin> held;
    while (Result<TrackedPin> pin = screen.pages.trackPin(at(screen, 0, 0))) held.push_back(std::move(*pin));
    ASSERT_TRUE(allocator.failed());
    held.resize(held.size() - free_pins);

    const Result<void> selected = screen.select(Selection::untracked(at(screen, 5, 2), at(screen, 6, 3), true));
    if (free_pins == 2) {
      EXPECT_TRUE(selected);
      continue;
    }
    EXPECT_EQ(selected.error(), Error::OutOfMemory);
    EXPECT_EQ(&screen.selection()->start(), start);
    EXPECT_EQ(&screen.selection()->end(), end);
    EXPECT_EQ(*start, at(screen, 1, 0));
    EXPECT_EQ(*end, at(screen, 2, 1));
    EXPECT_FALSE(screen.selection()->rectangle);
    // The free pins are all still there, and no more.
    for (std::size_t i = 0; i < free_pins; ++i) {
      Result<TrackedPin> pin = screen.pages.trackPin(at(screen, 0, 0));
      ASSERT_TRUE(pin);
      held.push_back(std::move(*pin));
    }
    EXPECT_FALSE(screen.pages.trackPin(at(screen, 0, 0)));
    EXPECT_SCREEN_INTACT(screen);
  }
}

}  // namespace
}  // namespace nimbrel::terminal
