#include <gtest/gtest.h>

#include <string>

#include "config/Config.h"
#include "surface/TestPtySurface.h"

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

// Binding actions on a surface whose io thread runs a shell on a
// pseudo-terminal: the shell prints 60 rows and a marker, then reads paths
// and says whether the file at each holds the marker.
TEST(BindingActionPtyTest, ScrollingWritingTheScreenToAFileAndResettingReachTheShell) {
  testing::PtySurface pty(
      "i=0; while [ $i -lt 60 ]; do echo row $i; i=$((i+1)); done; "
      "echo marker; "
      "while IFS= read -r path; do "
      "grep -q '^marker$' \"$path\" && echo found marker; "
      "rm -r \"$(dirname \"$path\")\"; done",
      {.screen_width = 800, .screen_height = 480, .cell_width = 10, .cell_height = 20});
  CoreSurface& surface = pty.surface;
  ASSERT_TRUE(pty.start());
  ASSERT_TRUE(eventually([&] { return pty.shows(U"marker"); }));

  const std::uint32_t bottom = viewportRow(surface);
  ASSERT_GE(bottom, 24u);
  EXPECT_TRUE(*surface.performBindingAction(Action::make<T::scroll_page_up>()));
  EXPECT_TRUE(eventually([&] { return viewportRow(surface) == bottom - 24; })) << viewportRow(surface);

  EXPECT_TRUE(*surface.performBindingAction(
      Action::make<T::write_screen_file>({.action = input::Binding::WriteFileAction::paste})));
  EXPECT_TRUE(*surface.performBindingAction(Action::make<T::text>("\\n")));
  EXPECT_TRUE(eventually([&] { return pty.shows(U"found marker"); }));

  EXPECT_TRUE(*surface.performBindingAction(Action::make<T::reset>()));
  {
    const std::lock_guard lock(surface.renderer_state_mutex);
    const terminal::Screen& screen = surface.terminal.screen();
    EXPECT_EQ(screen.pages.pin({terminal::point::Tag::screen, 0, 24}), std::nullopt) << "scrollback left";
    for (std::uint32_t y = 0; y < screen.rows(); ++y) EXPECT_EQ(terminal::rowText(screen, y), U"") << y;
  }
}

}  // namespace
}  // namespace nimbrel::surface
