#include <gtest/gtest.h>

#include <string>

#include "config/Config.h"
#include "input/TestKeys.h"
#include "surface/TestSurface.h"
#include "terminal/TestStream.h"
#include "termio/TestSubprocess.h"

namespace nimbrel::surface {
namespace {

using input::Key;
using input::testing::press;
using termio::testing::eventually;

bool shows(CoreSurface& surface, std::u32string_view text) {
  const std::lock_guard lock(surface.renderer_state_mutex);
  const terminal::Screen& screen = surface.terminal.screen();
  for (std::uint32_t y = 0; y < screen.rows(); ++y) {
    if (terminal::rowText(screen, y) == text) return true;
  }
  return false;
}

// Keys typed on a surface whose io thread runs `cat -v` on a
// pseudo-terminal: cat shows the bytes each key sent, control bytes as ^X.
TEST(KeyCallbackPtyTest, TypedKeysReachTheChildAsTheirSequences) {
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
  // Without echo only cat's own output shows.
  termio::Exec::Subprocess child({.spec = termio::testing::childSpec(
                                      arena, {.args = {"/bin/sh", "-c", "stty -echo; echo ready; exec cat -v"}})});
  termio::IoThread io = *termio::IoThread::init();
  ASSERT_TRUE(io.start(termio, child));
  ASSERT_TRUE(eventually([&] { return shows(surface, U"ready"); }));

  using input::testing::ctrl;
  using input::testing::shift;
  for (const input::KeyEvent& key : {press(Key::key_a, "a", ctrl), press(Key::tab, "", shift), press(Key::f5),
                                     press(Key::arrow_up), press(Key::enter, "\r")}) {
    const Result<InputEffect> effect = surface.keyCallback(key);
    ASSERT_TRUE(effect);
    EXPECT_EQ(*effect, InputEffect::consumed);
  }
  EXPECT_TRUE(eventually([&] { return shows(surface, U"^A^[[Z^[[15~^[[A"); }));

  surface.stopping = true;
  io.stop();
}

}  // namespace
}  // namespace nimbrel::surface
