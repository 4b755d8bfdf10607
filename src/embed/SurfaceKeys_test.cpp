/*
 * Runs the C key calls against surfaces whose child is cat. The fixture's test types a line and
 * waits for it to come back on the screen. The other test asks a surface with two configured
 * bindings which keys it would take, then sends a key that opens a sequence, then switches
 * keyboard layouts. Its steps depend on their order: the answers after the first sent key hold
 * because the sequence is still open.
 */
#include <gtest/gtest.h>

#include <nimbrel/nimbrel.h>

#include "embed/TestApp.h"
#include "embed/TestSurface.h"

namespace nimbrel::embed {
namespace {

using termio::testing::eventually;

// XKB keycodes: evdev + 8.
constexpr std::uint32_t xkb_a = 30 + 8;
constexpr std::uint32_t xkb_b = 48 + 8;
constexpr std::uint32_t xkb_h = 35 + 8;
constexpr std::uint32_t xkb_i = 23 + 8;
constexpr std::uint32_t xkb_n = 49 + 8;
constexpr std::uint32_t xkb_enter = 28 + 8;

// The text pointer is stored as it is, so the string must outlive the returned event; the tests
// pass literals or null.
nimbrel_input_key_s key(std::uint32_t keycode, const char* text, std::int32_t mods = 0,
                        nimbrel_input_action_e action = NIMBREL_KEY_PRESS) {
  return {.action = action, .mods = mods, .consumed_mods = 0, .keycode = keycode, .text = text,
          .unshifted_codepoint = 0, .composing = false};
}

class KeySurface : public testing::CatSurface {
 protected:
  // The C call wants a pointer. Taking a reference lets a temporary from key() be passed, since it
  // lives until the call has returned.
  bool type(const nimbrel_input_key_s& typed) { return nimbrel_surface_key(surface, &typed); }
};

TEST_F(KeySurface, TypedKeysReachTheChild) {
  EXPECT_TRUE(type(key(xkb_h, "h")));
  EXPECT_FALSE(type(key(xkb_h, nullptr, 0, NIMBREL_KEY_RELEASE))) << "a release sends nothing here";
  EXPECT_TRUE(type(key(xkb_i, "i")));
  EXPECT_TRUE(type(key(xkb_enter, "\r")));
  // The terminal echoes the line, then cat prints it back.
  EXPECT_TRUE(eventually([&] {
    // Ticks the app before each look at the screen, so that the app moves on while the test waits.
    nimbrel_app_tick(app.app);
    return screenText().starts_with(U"hi|hi|");
  }));
}

TEST(SurfaceKeys, AskTheSurfacesBindingsAndLayout) {
  if (testing::gpuMissing()) GTEST_SKIP() << "no usable EGL device";
  testing::InterfaceApp app({"--keybind=ctrl+a>n=new_window", "--keybind=unconsumed:global:ctrl+b=scroll_to_top"});
  const nimbrel_surface_config_s options = testing::headless("direct:/bin/cat");
  const nimbrel_surface_t surface = nimbrel_surface_new(app.app, &options);
  ASSERT_NE(surface, nullptr);

  // A marker, so that a write by either of the two misses below would show.
  std::uint8_t flags = 0xAA;
  const nimbrel_input_key_s ctrl_a = key(xkb_a, "a", NIMBREL_MODS_CTRL);
  const nimbrel_input_key_s ctrl_b = key(xkb_b, "b", NIMBREL_MODS_CTRL);
  const nimbrel_input_key_s ctrl_a_released = key(xkb_a, nullptr, NIMBREL_MODS_CTRL, NIMBREL_KEY_RELEASE);
  const nimbrel_input_key_s h = key(xkb_h, "h");
  const nimbrel_input_key_s n = key(xkb_n, "n");
  EXPECT_FALSE(nimbrel_surface_key_is_binding(surface, &ctrl_a_released, &flags));
  EXPECT_FALSE(nimbrel_surface_key_is_binding(surface, &h, &flags));
  EXPECT_EQ(flags, 0xAA) << "not written without a binding";
  EXPECT_TRUE(nimbrel_surface_key_is_binding(surface, &ctrl_b, &flags));
  // The binding is configured as unconsumed, so the CONSUMED bit is missing.
  EXPECT_EQ(flags, NIMBREL_BINDING_FLAGS_GLOBAL);
  EXPECT_TRUE(nimbrel_surface_key_is_binding(surface, &ctrl_a, &flags));
  // ctrl+a merely opens the sequence ctrl+a>n, yet it already counts as a binding.
  EXPECT_EQ(flags, NIMBREL_BINDING_FLAGS_CONSUMED);
  EXPECT_TRUE(nimbrel_surface_key_is_binding(surface, &ctrl_a, nullptr));

  // The sequence begun, only its continuation is a binding.
  EXPECT_TRUE(nimbrel_surface_key(surface, &ctrl_a));
  // The same ctrl+b was a binding before the sequence began. Asking does not end the sequence
  // either: n is still accepted on the next line.
  EXPECT_FALSE(nimbrel_surface_key_is_binding(surface, &ctrl_b, &flags));
  EXPECT_TRUE(nimbrel_surface_key_is_binding(surface, &n, &flags));

  ASSERT_TRUE(nimbrel_app_set_keyboard_layout(app.app, "us", "intl"));
  nimbrel_app_keyboard_changed(app.app);
  const std::int32_t right_alt_shift = NIMBREL_MODS_ALT | NIMBREL_MODS_ALT_RIGHT | NIMBREL_MODS_SHIFT;
  // With this layout the ALT bit is taken out while the side bit and SHIFT stay; with the German
  // one below, ALT comes back untouched.
  EXPECT_EQ(nimbrel_surface_key_translation_mods(surface, right_alt_shift), NIMBREL_MODS_ALT_RIGHT | NIMBREL_MODS_SHIFT);
  ASSERT_TRUE(nimbrel_app_set_keyboard_layout(app.app, "de", nullptr));
  nimbrel_app_keyboard_changed(app.app);
  EXPECT_EQ(nimbrel_surface_key_translation_mods(surface, NIMBREL_MODS_ALT), NIMBREL_MODS_ALT);
  nimbrel_surface_free(surface);
}

}  // namespace
}  // namespace nimbrel::embed
