#include <gtest/gtest.h>

#include <string>

#include "config/Config.h"
#include "support/FontFixtures.h"
#include "surface/TestSurface.h"
#include "termio/TestSubprocess.h"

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
  TestSurface s(80, 24);
  CoreSurface& surface = *s.surface;
  surface.font_grid_set = &grids;
  surface.renderer_mailbox = &renderer;
  surface.size.screen_width = 900;
  surface.size.screen_height = 600;

  platform::Async renderer_wakeup = *platform::Async::init();
  termio::testing::RecordingRenderer resizes;
  termio::Termio termio(heapAllocator(),
                        {.terminal = surface.terminal, .renderer_state = surface.renderer_state_mutex,
                         .io_mailbox = surface.io_mailbox, .app_mailbox = surface.app.core.mailbox,
                         .surface = {&surface, s.entry.serial}, .renderer_wakeup = renderer_wakeup,
                         .renderer = resizes, .stopping = surface.stopping},
                        termio::DerivedConfig{}, surface.size);
  config::Arena arena;
  termio::Exec::Subprocess child(
      {.spec = termio::testing::childSpec(arena, {.args = {"/bin/sh", "-c", "while read line; do stty size; done"}})});
  termio::IoThread io = *termio::IoThread::init();
  ASSERT_TRUE(io.start(termio, child));

  const auto shellReads = [&](const std::string& size) {
    return eventually([&] {
      surface.io_mailbox.send(*termio::IoMessage::writeReq(heapAllocator(), {reinterpret_cast<const std::uint8_t*>("\n"), 1}),
                              nullptr);
      surface.io_mailbox.notify();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      std::lock_guard lock(surface.renderer_state_mutex);
      const terminal::Screen& screen = surface.terminal.screen();
      for (std::uint32_t y = 0; y < screen.rows(); ++y) {
        std::string text;
        for (const char32_t c : terminal::rowText(screen, y)) text += char(c);
        if (text == size) return true;
      }
      return false;
    });
  };
  std::vector<std::string> sizes;
  for (std::string_view font_size : {"--font-size=10", "--font-size=20"}) {
    ASSERT_TRUE(surface.updateConfig(*nimbrel::testing::configFromArgs({font_size})));
    const GridSize grid = gridSize(surface.size);
    sizes.push_back(std::to_string(grid.rows) + " " + std::to_string(grid.columns));
    EXPECT_TRUE(shellReads(sizes.back())) << font_size;
    while (const std::optional<renderer::Message> message = renderer.pop()) renderer::dispose(*message);
  }
  EXPECT_NE(sizes[0], sizes[1]);

  surface.stopping = true;
  io.stop();
}

}  // namespace
}  // namespace nimbrel::surface
