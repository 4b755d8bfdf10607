/*
 * Checks two pieces of the search support without starting a search thread: that the start and end
 * actions reach the application with the right tag, target and needle, and that scrollToActive
 * returns the viewport to the active area and wakes the renderer.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <mutex>
#include <string>

#include "surface/TestSurface.h"

namespace nimbrel::surface {
namespace {

using terminal::PageList;

// Start and end are each sent to a surface and to the app, and each is answered once with true and
// once with false, so a fixed return value would fail.
TEST(SearchActions, ReachTheApplicationWithTheirTargetTagAndNeedle) {
  const struct {
    bool to_surface;
    bool start;
    bool answer;
  } cases[] = {
      {true, true, true}, {true, false, false}, {false, true, false}, {false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "surface " << c.to_surface << " start " << c.start);
    TestSurface s(20, 4);
    const nimbrel_action_tag_e tag = c.start ? NIMBREL_ACTION_START_SEARCH : NIMBREL_ACTION_END_SEARCH;
    s.runtime.answers[tag] = c.answer;
    // A null surface makes the app itself the target.
    const RuntimeAction::Target target{c.to_surface ? s.surface.get() : nullptr};
    const std::string needle = "needle";
    const bool performed = c.start ? CoreSurface::startSearchAction(s.surface->app, target, needle)
                                   : CoreSurface::endSearchAction(s.surface->app, target);
    EXPECT_EQ(performed, c.answer);
    ASSERT_EQ(s.runtime.actions.size(), 1u);
    const nimbrel::testing::RecordedAction& seen = s.runtime.actions[0];
    EXPECT_EQ(seen.action.tag, tag);
    EXPECT_EQ(seen.target, c.to_surface ? NIMBREL_TARGET_SURFACE : NIMBREL_TARGET_APP);
    EXPECT_EQ(seen.surface, c.to_surface ? s.handle() : nullptr);
    if (c.start) {
      ASSERT_EQ(seen.texts.size(), 1u);
      EXPECT_EQ(seen.texts[0], needle);
    }
  }
}

// The count of wakeups an eventfd holds, taking them.
std::uint64_t takeWakeups(const platform::Async& async) {
  // Reading an eventfd gives its 8-byte count and resets it to zero. A failed or short read counts
  // as no wakeup.
  std::uint64_t count = 0;
  return ::read(async.fd(), &count, sizeof count) == sizeof count ? count : 0;
}

TEST(ScrollToActive, AScrolledBackViewportShowsTheActiveAreaAndTheRendererWakesOnce) {
  TestSurface s(10, 3);
  // Twenty lines on three rows leave more than the five rows of scrollback that the test scrolls
  // up by.
  for (int i = 0; i < 20; ++i) s.feed("line\r\n");
  s.surface->renderer_wakeup = *platform::Async::init();
  // scrollToActive changes the terminal without locking, so the test holds the lock as a caller
  // would.
  const std::lock_guard lock(s.surface->renderer_state_mutex);
  s.screen().scroll(terminal::scroll::DeltaRow{-5});
  ASSERT_NE(s.screen().pages.viewport, PageList::Viewport::active);
  s.surface->scrollToActive();
  EXPECT_EQ(s.screen().pages.viewport, PageList::Viewport::active);
  EXPECT_EQ(takeWakeups(*s.surface->renderer_wakeup), 1u);
}

}  // namespace
}  // namespace nimbrel::surface
