#include <gtest/gtest.h>

#include <string>

#include "config/Config.h"
#include "input/TestKeys.h"
#include "surface/TestPtySurface.h"

namespace nimbrel::surface {
namespace {

using input::Key;
using input::testing::press;
using termio::testing::eventually;

// Keys typed on a surface whose io thread runs `cat -v` on a
// pseudo-terminal: cat shows the bytes each key sent, control bytes as ^X.
TEST(KeyCallbackPtyTest, TypedKeysReachTheChildAsTheirSequences) {
  // Without echo only cat's own output shows.
  testing::PtySurface pty("stty -echo; echo ready; exec cat -v",
                          {.screen_width = 800, .screen_height = 480, .cell_width = 10, .cell_height = 20});
  CoreSurface& surface = pty.surface;
  ASSERT_TRUE(pty.start());
  ASSERT_TRUE(eventually([&] { return pty.shows(U"ready"); }));

  using input::testing::ctrl;
  using input::testing::shift;
  for (const input::KeyEvent& key : {press(Key::key_a, "a", ctrl), press(Key::tab, "", shift), press(Key::f5),
                                     press(Key::arrow_up), press(Key::enter, "\r")}) {
    const Result<InputEffect> effect = surface.keyCallback(key);
    ASSERT_TRUE(effect);
    EXPECT_EQ(*effect, InputEffect::consumed);
  }
  EXPECT_TRUE(eventually([&] { return pty.shows(U"^A^[[Z^[[15~^[[A"); }));
}

}  // namespace
}  // namespace nimbrel::surface
