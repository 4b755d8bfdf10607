/*
 * Checks a font size reload from end to end, with a real shell on a pseudo-terminal reporting its
 * size. Each reload recomputes the surface's grid, and the shell's answer must come to match it on
 * screen.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "config/Config.h"
#include "support/FontFixtures.h"
#include "surface/TestPtySurface.h"

namespace nimbrel::surface {
namespace {

using termio::testing::eventually;

// What a shell on the surface's pseudo-terminal reads as its size follows
// the font size of a reload.
TEST(SurfaceConfigPtyTest, AReloadedFontSizeChangesTheSizeTheShellReads) {
  const auto system = nimbrel::testing::makeFontSystem();
  const auto catalog = nimbrel::testing::makeFontCatalog(*system);
  font::SharedGridSet grids(heapAllocator(), *catalog);
  renderer::Mailbox renderer;
  testing::PtySurface pty("while read line; do stty size; done", {.screen_width = 900, .screen_height = 600});
  CoreSurface& surface = pty.surface;
  surface.font_grid_set = &grids;
  surface.renderer_mailbox = &renderer;
  ASSERT_TRUE(pty.start());

  const auto shellReads = [&](const std::string& size) {
    return eventually([&] {
      // Each newline makes the shell's loop run stty once more, so an answer given before the
      // resize arrived is followed by a newer one.
      surface.io_mailbox.send(*termio::IoMessage::writeReq(heapAllocator(), {reinterpret_cast<const std::uint8_t*>("\n"), 1}),
                              nullptr);
      surface.io_mailbox.notify();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      std::u32string row;
      for (const char c : size) row += char32_t(c);
      return pty.shows(row);
    });
  };
  std::vector<std::string> sizes;
  for (std::string_view font_size : {"--font-size=10", "--font-size=20"}) {
    ASSERT_TRUE(surface.updateConfig(*nimbrel::testing::configFromArgs({font_size})));
    const GridSize grid = gridSize(surface.size);
    sizes.push_back(std::to_string(grid.rows) + " " + std::to_string(grid.columns));
    // No renderer thread reads this mailbox, so the test empties it after each reload, which also
    // gives back the old grids.
    EXPECT_TRUE(shellReads(sizes.back())) << font_size;
    while (const std::optional<renderer::Message> message = renderer.pop()) renderer::dispose(*message);
  }
  // Were both sizes equal, the first answer still on screen could satisfy the second wait.
  EXPECT_NE(sizes[0], sizes[1]);
}

}  // namespace
}  // namespace nimbrel::surface
