/*
 * Checks the key code table from three sides: a few known macOS codes, the match between rows,
 * keys and W3C names, and the Linux codes against a keymap compiled by xkbcommon. The last two
 * walk every row, so a new row is covered as soon as it is added.
 */
#include "input/KeyCodeTable.h"

#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon.h>

#include <map>
#include <memory>

#include "input/KeyTables.h"

namespace nimbrel::input {
namespace {

using enum Key;

TEST(KeyCodeTable, MacosCodes) {
  EXPECT_EQ(keyFromMacosCode(0x00), key_a);
  EXPECT_EQ(keyFromMacosCode(0x0E), key_e);
  EXPECT_EQ(keyFromMacosCode(0x22), key_i);
  EXPECT_EQ(keyFromMacosCode(0x7E), arrow_up);
  EXPECT_EQ(keyFromMacosCode(0x3D), alt_right);
  EXPECT_EQ(keyFromMacosCode(0x7F), unidentified);
  EXPECT_EQ(keyFromMacosCode(KeyCode::none), unidentified);
}

TEST(KeyCodeTable, EveryKeyHasOneRowAndW3CNamesReadBack) {
  std::map<Key, int> rows;
  for (const KeyCode& row : keyCodeTable()) {
    // Several rows may carry unidentified, so it is left out of the count.
    if (row.key != unidentified) ++rows[row.key];
    // The W3C name reads back to the row's key, or to none for the rows of
    // keys the core has no value for.
    const std::optional<Key> read = keyFromW3C(row.w3c);
    EXPECT_EQ(read.value_or(unidentified), row.key) << row.w3c;
  }
  // Every key but unidentified has a row: 176 - 1 = 175.
  EXPECT_EQ(rows.size(), enum_count<Key> - 1);
  for (const auto& [key, count] : rows) EXPECT_EQ(count, 1) << enumName(key);
}

// One deleter for the three smart pointers below; the overload follows the pointer's type.
// xkbcommon objects are reference counted, and each unref gives back the reference its constructor
// returned.
struct XkbFree {
  void operator()(xkb_context* context) const { xkb_context_unref(context); }
  void operator()(xkb_keymap* keymap) const { xkb_keymap_unref(keymap); }
  void operator()(xkb_state* state) const { xkb_state_unref(state); }
};

// xkbcommon's U.S. keymap as the oracle of the Linux column: with NumLock
// on, each row's keycode (evdev + 8) gives the keysym of the key's character
// on a U.S. keyboard, and the keys without one the keysyms named here.
TEST(KeyCodeTable, LinuxCodesAgainstTheUsKeymap) {
  // Keeps the XKB_DEFAULT_ environment variables out of the keymap choice, so the result does not
  // vary with the user's settings.
  const std::unique_ptr<xkb_context, XkbFree> context(xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES));
  ASSERT_TRUE(context);
  const xkb_rule_names names{.rules = "evdev", .model = "pc105", .layout = "us", .variant = "", .options = ""};
  const std::unique_ptr<xkb_keymap, XkbFree> keymap(
      xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS));
  ASSERT_TRUE(keymap);
  const std::unique_ptr<xkb_state, XkbFree> state(xkb_state_new(keymap.get()));
  const xkb_mod_mask_t num_lock = 1u << xkb_keymap_mod_get_index(keymap.get(), XKB_MOD_NAME_NUM);
  // The third mask is the locked one. With NumLock off the keypad would yield keysyms such as Home
  // and the arrows instead of digits.
  xkb_state_update_mask(state.get(), 0, 0, num_lock, 0, 0, 0);

  // Key::num_lock is qualified because the local mask hides the enumerator. In this keymap F13
  // yields XF86Tools.
  const std::map<Key, xkb_keysym_t> named = {
      {escape, XKB_KEY_Escape},      {enter, XKB_KEY_Return},       {backspace, XKB_KEY_BackSpace},
      {arrow_up, XKB_KEY_Up},        {arrow_down, XKB_KEY_Down},    {arrow_left, XKB_KEY_Left},
      {arrow_right, XKB_KEY_Right},  {home, XKB_KEY_Home},          {end, XKB_KEY_End},
      {insert, XKB_KEY_Insert},      {delete_, XKB_KEY_Delete},     {page_up, XKB_KEY_Prior},
      {page_down, XKB_KEY_Next},     {f1, XKB_KEY_F1},              {f12, XKB_KEY_F12},
      {f13, XKB_KEY_XF86Tools},      {caps_lock, XKB_KEY_Caps_Lock}, {Key::num_lock, XKB_KEY_Num_Lock},
      {scroll_lock, XKB_KEY_Scroll_Lock}, {print_screen, XKB_KEY_Print}, {pause, XKB_KEY_Pause},
      {shift_left, XKB_KEY_Shift_L}, {shift_right, XKB_KEY_Shift_R}, {control_left, XKB_KEY_Control_L},
      {control_right, XKB_KEY_Control_R}, {alt_left, XKB_KEY_Alt_L}, {meta_left, XKB_KEY_Super_L},
      {meta_right, XKB_KEY_Super_R}, {context_menu, XKB_KEY_Menu}, {numpad_enter, XKB_KEY_KP_Enter},
      {audio_volume_up, XKB_KEY_XF86AudioRaiseVolume}, {media_play_pause, XKB_KEY_XF86AudioPlay},
      {browser_back, XKB_KEY_XF86Back}, {launch_mail, XKB_KEY_XF86Mail},
  };
  int characters = 0, keysyms = 0;
  for (const KeyCode& row : keyCodeTable()) {
    if (row.evdev == KeyCode::none) continue;
    const xkb_keycode_t keycode = row.evdev + 8u;
    // Holds only if no earlier row has the same evdev code with another key, as the lookup stops
    // at the first match.
    EXPECT_EQ(keyFromXkbKeycode(keycode), row.key) << row.w3c;
    // 0 means the key has no character. Such a key is looked up among the named ones, and if it is
    // not there only its keycode is checked.
    if (const std::uint32_t us = KeyTables::usLayoutCodepoint(row.key); us != 0) {
      EXPECT_EQ(xkb_state_key_get_utf32(state.get(), keycode), us) << row.w3c;
      ++characters;
    } else if (const auto found = named.find(row.key); found != named.end()) {
      EXPECT_EQ(xkb_state_key_get_one_sym(state.get(), keycode), found->second) << row.w3c;
      ++keysyms;
    }
  }
  // The totals catch checks that silently did not run, for instance when a row loses its evdev
  // code and is skipped above.
  EXPECT_EQ(characters, 65);
  EXPECT_EQ(keysyms, int(named.size()));
  // 7 lies below the XKB offset, and 0xFFFF + 8 would come out as the marker for no code.
  EXPECT_EQ(keyFromXkbKeycode(7), unidentified);
  EXPECT_EQ(keyFromXkbKeycode(0xFFFF + 8), unidentified);
}

}  // namespace
}  // namespace nimbrel::input
