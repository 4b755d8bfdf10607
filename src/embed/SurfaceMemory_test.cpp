/*
 * Feeds a surface enough output to fill several pages of scrollback, then checks what reclaiming
 * gives back at two thresholds. The fixture reads the primary screen under the same lock the
 * reclaim call takes, so sizes are not read halfway through a change.
 */
#include <gtest/gtest.h>

#include <nimbrel/nimbrel.h>

#include <mutex>
#include <string>

#include <fmt/format.h>

#include "embed/SurfaceHandle.h"
#include "embed/TestSurface.h"
#include "terminal/TestScreen.h"
#include "termio/TestPtyPair.h"

namespace nimbrel::embed {
namespace {

using termio::testing::eventually;

class ScrollbackSurface : public testing::CatSurface {
 protected:
  // Reads the primary screen under the renderer-state lock.
  template <class Read>
  auto withPrimary(Read read) {
    surface::CoreSurface& core = *SurfaceHandle::of(surface).core;
    const std::lock_guard lock(core.renderer_state_mutex);
    // The `auto` return type copies a count or size out before the lock is released.
    return read(*core.terminal.screens.get(terminal::ScreenKey::primary));
  }
};

TEST_F(ScrollbackSurface, GivesBackTheOldestPagesOfFedOutput) {
  constexpr int lines = 4000;
  std::string output;
  for (int line = 0; line < lines; ++line) output += fmt::format("line {}\r\n", line);
  ASSERT_TRUE(nimbrel_surface_feed_output(surface, output.data(), output.size()));
  const auto rows = [](const terminal::Screen& screen) { return screen.pages.total_rows; };
  // Every line ends in a line feed, so 4000 of them put the cursor on row 4001: the count passes
  // 4000 once all the output is in.
  ASSERT_TRUE(eventually([&] { return withPrimary(rows) > lines; }));
  const std::size_t before = withPrimary([](const terminal::Screen& screen) { return screen.pages.page_size; });
  ASSERT_GT(before, 2 * terminal::std_page_size);

  // With the threshold at the present size, nothing is over it and nothing goes.
  EXPECT_EQ(nimbrel_surface_reclaim_memory(surface, before), 0u);
  const std::uint64_t released = nimbrel_surface_reclaim_memory(surface, 0);

  EXPECT_GT(released, 0u);
  withPrimary([&](const terminal::Screen& screen) {
    EXPECT_EQ(released, before - screen.pages.page_size);
    EXPECT_GE(screen.pages.total_rows, screen.rows());
    EXPECT_SCREEN_INTACT(screen);
  });
}

}  // namespace
}  // namespace nimbrel::embed
