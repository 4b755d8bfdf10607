#include <gtest/gtest.h>

#include "terminal/Screen.h"
#include "terminal/TestScreen.h"

namespace nimbrel::terminal {
namespace {

using Viewport = PageList::Viewport;

// Each request moves the page list's viewport as the list's own request of
// that kind does, and asks for a redraw.
TEST(ScreenViewport, ScrollsThePageListAndMarksTheScreenDirty) {
  struct Case {
    const char* reason;
    Screen::Scroll request;
    Viewport expected;
    std::uint32_t top;  // of the viewport, in the whole list
  };
  const Case cases[] = {
      {"to the top", scroll::Top{}, Viewport::top, 0},
      {"by rows", scroll::DeltaRow{-4}, Viewport::pin, 26},
      {"to the active area", scroll::Active{}, Viewport::active, 30},
  };
  nimbrel::testing::CountingAllocator allocator;
  const ScreenPtr screen = *Screen::create(allocator, {.cols = 80, .rows = 24, .scrollback_limit = 10'000'000});
  screen->cursorAbsolute(grid::Row(23), grid::Column(0));
  for (int i = 0; i < 30; ++i) ASSERT_TRUE(screen->cursorDownScroll());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    screen->dirty = false;
    screen->pages.scroll(scroll::Active{});
    screen->scroll(c.request);
    EXPECT_TRUE(screen->dirty);
    EXPECT_EQ(screen->pages.viewport, c.expected);
    EXPECT_EQ(screen->pages.pointFromPin(point::Tag::screen, screen->pages.topLeftPin(point::Tag::viewport))->y,
              c.top);
    EXPECT_SCREEN_INTACT(*screen);
  }
}

}  // namespace
}  // namespace nimbrel::terminal
