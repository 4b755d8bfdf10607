#include <gtest/gtest.h>

#include "terminal/Screen.h"
#include "terminal/TestScreen.h"

namespace nimbrel::terminal {
namespace {

using Viewport = PageList::Viewport;

// Each request moves the page list's viewport as the list's own request of
// that kind does, and asks for a redraw when the rows shown move: a scroll
// to the bottom from the bottom, as every key typed makes, leaves the
// screen clean.
TEST(ScreenViewport, ScrollsThePageListAndMarksTheScreenDirtyWhenTheRowsShownMove) {
  struct Case {
    const char* reason;
    Screen::Scroll from;
    Screen::Scroll request;
    Viewport expected;
    std::uint32_t top;  // of the viewport, in the whole list
    bool dirty;
  };
  const Case cases[] = {
      {"to the top", scroll::Active{}, scroll::Top{}, Viewport::top, 0, true},
      {"by rows", scroll::Active{}, scroll::DeltaRow{-4}, Viewport::pin, 26, true},
      {"to the active area from it", scroll::Active{}, scroll::Active{}, Viewport::active, 30, false},
      {"down from the active area", scroll::Active{}, scroll::DeltaRow{3}, Viewport::active, 30, false},
      {"to the active area from the top", scroll::Top{}, scroll::Active{}, Viewport::active, 30, true},
      {"further up", scroll::DeltaRow{-4}, scroll::DeltaRow{-1}, Viewport::pin, 25, true},
  };
  nimbrel::testing::CountingAllocator allocator;
  const ScreenPtr screen = *Screen::create(allocator, {.cols = 80, .rows = 24, .scrollback_limit = 10'000'000});
  screen->cursorAbsolute(grid::Row(23), grid::Column(0));
  for (int i = 0; i < 30; ++i) ASSERT_TRUE(screen->cursorDownScroll());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    screen->pages.scroll(scroll::Active{});
    screen->scroll(c.from);
    screen->dirty = false;
    screen->scroll(c.request);
    EXPECT_EQ(screen->dirty, c.dirty);
    EXPECT_EQ(screen->pages.viewport, c.expected);
    EXPECT_EQ(screen->pages.pointFromPin(point::Tag::screen, screen->pages.topLeftPin(point::Tag::viewport))->y,
              c.top);
    EXPECT_SCREEN_INTACT(*screen);
  }
}

}  // namespace
}  // namespace nimbrel::terminal
