#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "config/Config.h"
#include "surface/TestSurface.h"
#include "terminal/TestStream.h"
#include "termio/TestSubprocess.h"

namespace nimbrel::surface {
namespace {

using input::Binding::Action;
using T = input::Binding::ActionTag;
using termio::testing::eventually;

// The row of the whole screen, scrollback included, the viewport starts at.
std::uint32_t viewportRow(CoreSurface& surface) {
  const std::lock_guard lock(surface.renderer_state_mutex);
  const terminal::PageList& pages = surface.terminal.screen().pages;
  return pages.pointFromPin(terminal::point::Tag::screen, *pages.pin({terminal::point::Tag::viewport, 0, 0}))->y;
}

bool shows(CoreSurface& surface, std::u32string_view text) {
  const std::lock_guard lock(surface.renderer_state_mutex);
  const terminal::Screen& screen = surface.terminal.screen();
  for (std::uint32_t y = 0; y < screen.rows(); ++y) {
    if (terminal::rowText(screen, y) == text) return true;
  }
  return false;
}

// Binding actions on a surface whose io thread runs a shell on a
// pseudo-terminal: the shell prints 60 rows and a marker, then reads paths
// and says whether the file at each holds the marker.
TEST(BindingActionPtyTest, ScrollingWritingTheScreenToAFileAndResettingReachTheShell) {
  TestSurface s(80, 24);
  CoreSurface& surface = *s.surface;
  surface.size = {.screen_width = 800, .screen_height = 480, .cell_width = 10, .cell_height = 20};

  platform::Async renderer_wakeup = *platform::Async::init();
  termio::testing::RecordingRenderer renderer;
  termio::Termio termio(heapAllocator(),
                        {.terminal = surface.terminal, .renderer_state = surface.renderer_state_mutex,
                         .io_mailbox = surface.io_mailbox, .app_mailbox = surface.app.core.mailbox,
                         .surface = {&surface, s.entry.serial}, .renderer_wakeup = renderer_wakeup,
                         .renderer = renderer, .stopping = surface.stopping},
                        termio::DerivedConfig{}, surface.size);
  config::Arena arena;
  termio::Exec::Subprocess child({.spec = termio::testing::childSpec(
                                      arena, {.args = {"/bin/sh", "-c",
                                                       "i=0; while [ $i -lt 60 ]; do echo row $i; i=$((i+1)); done; "
                                                       "echo marker; "
                                                       "while IFS= read -r path; do "
                                                       "grep -q '^marker$' \"$path\" && echo found marker; "
                                                       "rm -r \"$(dirname \"$path\")\"; done"}})});
  termio::IoThread io = *termio::IoThread::init();
  ASSERT_TRUE(io.start(termio, child));
  ASSERT_TRUE(eventually([&] { return shows(surface, U"marker"); }));

  const std::uint32_t bottom = viewportRow(surface);
  ASSERT_GE(bottom, 24u);
  EXPECT_TRUE(*surface.performBindingAction(Action::make<T::scroll_page_up>()));
  EXPECT_TRUE(eventually([&] { return viewportRow(surface) == bottom - 24; })) << viewportRow(surface);

  EXPECT_TRUE(*surface.performBindingAction(
      Action::make<T::write_screen_file>({.action = input::Binding::WriteFileAction::paste})));
  EXPECT_TRUE(*surface.performBindingAction(Action::make<T::text>("\\n")));
  EXPECT_TRUE(eventually([&] { return shows(surface, U"found marker"); }));

  EXPECT_TRUE(*surface.performBindingAction(Action::make<T::reset>()));
  {
    const std::lock_guard lock(surface.renderer_state_mutex);
    const terminal::Screen& screen = surface.terminal.screen();
    EXPECT_EQ(screen.pages.pin({terminal::point::Tag::screen, 0, 24}), std::nullopt) << "scrollback left";
    for (std::uint32_t y = 0; y < screen.rows(); ++y) EXPECT_EQ(terminal::rowText(screen, y), U"") << y;
  }

  surface.stopping = true;
  io.stop();
}

}  // namespace
}  // namespace nimbrel::surface
