/*
 * Checks the table of physical keys against an independent source, the US keymap that xkbcommon
 * compiles. Each keycode is looked up in that keymap, and the symbol or key name found there must
 * be the one listed here for the key. The other tests cover the raw names, the core's numbering,
 * the list of keys offered by name and the search by keycode. They walk the enum by casting
 * positions 0 to 174 to Key, so the literal 175 must follow the number of keys.
 */
#include "bridge/InputKeys.h"

#include <xkbcommon/xkbcommon.h>

#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace {

using vorlix::Input::Key;

// One deleter serves both smart pointers, as the overload is picked by the type of the pointer.
// unique_ptr doesn't call it for null, so a failed compilation reaches the caller as an empty
// keymap.
struct KeymapDeleter {
  void operator()(xkb_context* context) const { xkb_context_unref(context); }
  void operator()(xkb_keymap* keymap) const { xkb_keymap_unref(keymap); }
};

// The layout compiled by xkbcommon from names alone, whatever the machine's
// XKB_DEFAULT_* say.
std::unique_ptr<xkb_keymap, KeymapDeleter> keymapFor(const char* layout) {
  // Released when the function returns; the keymap keeps its own reference to the context, so it
  // stays usable.
  const std::unique_ptr<xkb_context, KeymapDeleter> context(xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES));
  // The evdev rules number the keys as keyCode() does, by evdev code + 8. With other rules the
  // lookups below would hit different keys.
  const xkb_rule_names names{.rules = "evdev", .model = "pc105", .layout = layout, .variant = "", .options = ""};
  return std::unique_ptr<xkb_keymap, KeymapDeleter>(
      xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS));
}

// Names what a key gives in the first layout at level 0, where no modifier is held. The symbols
// belong to the keymap and are not freed here. A key without a symbol, or a keycode unknown to the
// keymap, gives "NoSymbol", which no row of the table expects, so such a key fails the comparison.
std::string levelZeroKeysym(xkb_keymap* keymap, std::uint32_t keycode) {
  const xkb_keysym_t* syms = nullptr;
  if (xkb_keymap_key_get_syms_by_level(keymap, keycode, 0, 0, &syms) < 1) return "NoSymbol";
  char name[64];
  xkb_keysym_get_name(syms[0], name, sizeof name);
  // The return type makes this a std::string copy, so nothing refers to the local buffer
  // afterwards.
  return name;
}

// Pairs a key with the xkbcommon name of its symbol. Num lock counts as a modifier, so the digit
// keys of the keypad are listed with their navigation symbols: numpad7 is "KP_Home", not "KP_7".
struct ExpectedSymbol {
  Key key;
  const char* keysym;
};

// What each key with a keycode types unmodified on "us". The keymap names
// F13 to F24 after the launcher keys that keyboards put there.
constexpr ExpectedSymbol usSymbols[] = {
    {Key::backquote, "grave"},
    {Key::backslash, "backslash"},
    {Key::bracketLeft, "bracketleft"},
    {Key::bracketRight, "bracketright"},
    {Key::comma, "comma"},
    {Key::digit0, "0"},
    {Key::digit1, "1"},
    {Key::digit2, "2"},
    {Key::digit3, "3"},
    {Key::digit4, "4"},
    {Key::digit5, "5"},
    {Key::digit6, "6"},
    {Key::digit7, "7"},
    {Key::digit8, "8"},
    {Key::digit9, "9"},
    {Key::equal, "equal"},
    {Key::intlBackslash, "less"},
    {Key::a, "a"},
    {Key::b, "b"},
    {Key::c, "c"},
    {Key::d, "d"},
    {Key::e, "e"},
    {Key::f, "f"},
    {Key::g, "g"},
    {Key::h, "h"},
    {Key::i, "i"},
    {Key::j, "j"},
    {Key::k, "k"},
    {Key::l, "l"},
    {Key::m, "m"},
    {Key::n, "n"},
    {Key::o, "o"},
    {Key::p, "p"},
    {Key::q, "q"},
    {Key::r, "r"},
    {Key::s, "s"},
    {Key::t, "t"},
    {Key::u, "u"},
    {Key::v, "v"},
    {Key::w, "w"},
    {Key::x, "x"},
    {Key::y, "y"},
    {Key::z, "z"},
    {Key::minus, "minus"},
    {Key::period, "period"},
    {Key::quote, "apostrophe"},
    {Key::semicolon, "semicolon"},
    {Key::slash, "slash"},
    {Key::altLeft, "Alt_L"},
    {Key::altRight, "Alt_R"},
    {Key::backspace, "BackSpace"},
    {Key::capsLock, "Caps_Lock"},
    {Key::contextMenu, "Menu"},
    {Key::controlLeft, "Control_L"},
    {Key::controlRight, "Control_R"},
    {Key::enter, "Return"},
    {Key::metaLeft, "Super_L"},
    {Key::metaRight, "Super_R"},
    {Key::shiftLeft, "Shift_L"},
    {Key::shiftRight, "Shift_R"},
    {Key::space, "space"},
    {Key::tab, "Tab"},
    {Key::convert, "Henkan_Mode"},
    {Key::kanaMode, "Hiragana_Katakana"},
    {Key::nonConvert, "Muhenkan"},
    {Key::delete_, "Delete"},
    {Key::end, "End"},
    {Key::help, "Help"},
    {Key::home, "Home"},
    {Key::insert, "Insert"},
    {Key::pageDown, "Next"},
    {Key::pageUp, "Prior"},
    {Key::arrowDown, "Down"},
    {Key::arrowLeft, "Left"},
    {Key::arrowRight, "Right"},
    {Key::arrowUp, "Up"},
    {Key::numLock, "Num_Lock"},
    {Key::numpad0, "KP_Insert"},
    {Key::numpad1, "KP_End"},
    {Key::numpad2, "KP_Down"},
    {Key::numpad3, "KP_Next"},
    {Key::numpad4, "KP_Left"},
    {Key::numpad5, "KP_Begin"},
    {Key::numpad6, "KP_Right"},
    {Key::numpad7, "KP_Home"},
    {Key::numpad8, "KP_Up"},
    {Key::numpad9, "KP_Prior"},
    {Key::numpadAdd, "KP_Add"},
    {Key::numpadComma, "KP_Decimal"},
    {Key::numpadDecimal, "KP_Delete"},
    {Key::numpadDivide, "KP_Divide"},
    {Key::numpadEnter, "KP_Enter"},
    {Key::numpadEqual, "KP_Equal"},
    {Key::numpadMultiply, "KP_Multiply"},
    {Key::numpadParenLeft, "parenleft"},
    {Key::numpadParenRight, "parenright"},
    {Key::numpadSubtract, "KP_Subtract"},
    {Key::escape, "Escape"},
    {Key::f1, "F1"},
    {Key::f2, "F2"},
    {Key::f3, "F3"},
    {Key::f4, "F4"},
    {Key::f5, "F5"},
    {Key::f6, "F6"},
    {Key::f7, "F7"},
    {Key::f8, "F8"},
    {Key::f9, "F9"},
    {Key::f10, "F10"},
    {Key::f11, "F11"},
    {Key::f12, "F12"},
    {Key::f13, "XF86Tools"},
    {Key::f14, "XF86Launch5"},
    {Key::f15, "XF86Launch6"},
    {Key::f16, "XF86Launch7"},
    {Key::f17, "XF86Launch8"},
    {Key::f18, "XF86Launch9"},
    {Key::f20, "XF86AudioMicMute"},
    {Key::f21, "XF86TouchpadToggle"},
    {Key::f22, "XF86TouchpadOn"},
    {Key::f23, "XF86TouchpadOff"},
    {Key::fn, "XF86Fn"},
    {Key::printScreen, "Print"},
    {Key::scrollLock, "Scroll_Lock"},
    {Key::pause, "Pause"},
    {Key::browserBack, "XF86Back"},
    {Key::browserFavorites, "XF86Favorites"},
    {Key::browserForward, "XF86Forward"},
    {Key::browserHome, "XF86HomePage"},
    {Key::browserRefresh, "XF86Reload"},
    {Key::browserSearch, "XF86Search"},
    {Key::browserStop, "Cancel"},
    {Key::eject, "XF86Eject"},
    {Key::launchApp1, "XF86MyComputer"},
    {Key::launchApp2, "XF86Calculator"},
    {Key::launchMail, "XF86Mail"},
    {Key::mediaPlayPause, "XF86AudioPlay"},
    {Key::mediaSelect, "XF86AudioMedia"},
    {Key::mediaStop, "XF86AudioStop"},
    {Key::mediaTrackNext, "XF86AudioNext"},
    {Key::mediaTrackPrevious, "XF86AudioPrev"},
    {Key::power, "XF86PowerOff"},
    {Key::sleep, "XF86Sleep"},
    {Key::audioVolumeDown, "XF86AudioLowerVolume"},
    {Key::audioVolumeMute, "XF86AudioMute"},
    {Key::audioVolumeUp, "XF86AudioRaiseVolume"},
    {Key::wakeUp, "XF86WakeUp"},
    {Key::copy, "XF86Copy"},
    {Key::cut, "XF86Cut"},
    {Key::paste, "XF86Paste"},
};

// For a key that has no symbol to compare, its position is identified by the short name the keymap
// gives the key itself.
struct ExpectedKeyName {
  Key key;
  const char* keyName;
};

// The keys "us" gives no symbol, known by the keymap's names of the keys.
constexpr ExpectedKeyName unnamedOnUs[] = {
    {Key::intlRo, "AB11"},
    {Key::intlYen, "AE13"},
    {Key::f19, "FK19"},
    {Key::f24, "FK24"},
};

TEST(InputKeys, EachKeycodeIsThatOfTheKeyOnTheUsKeymap) {
  const auto keymap = keymapFor("us");
  ASSERT_NE(keymap, nullptr);
  // Collects the keys of both tables; the last loop compares this set with the keys that report a
  // keycode.
  std::set<Key> checked;
  for (const ExpectedSymbol& expected : usSymbols) {
    const auto code = vorlix::Input::keyCode(expected.key);
    // Must be an ASSERT, since the next line dereferences the optional.
    ASSERT_TRUE(code) << vorlix::Input::rawName(expected.key);
    // The left side is a std::string, so this compares the characters and not the pointers.
    EXPECT_EQ(levelZeroKeysym(keymap.get(), *code), expected.keysym) << vorlix::Input::rawName(expected.key);
    checked.insert(expected.key);
  }
  for (const ExpectedKeyName& expected : unnamedOnUs) {
    const auto code = vorlix::Input::keyCode(expected.key);
    ASSERT_TRUE(code) << vorlix::Input::rawName(expected.key);
    // Both sides are C strings. EXPECT_STREQ compares their contents and reports a null name as a
    // failure instead of reading it.
    EXPECT_STREQ(xkb_keymap_key_get_name(keymap.get(), *code), expected.keyName);
    checked.insert(expected.key);
  }
  // Every key with a keycode was checked, and no key without one has one.
  for (int position = 0; position < 175; ++position) {
    const auto key = static_cast<Key>(position);
    // Works in both directions: a key that gains a keycode without a row above fails here, so a
    // new keycode needs a row in one of the two tables.
    EXPECT_EQ(vorlix::Input::keyCode(key).has_value(), checked.contains(key)) << vorlix::Input::rawName(key);
  }
}

// The round trip also shows that raw names are unique: if two keys shared one, the search could
// return only one of them and the other would fail.
TEST(InputKeys, RawNamesFindTheirKeysExactly) {
  for (int position = 0; position < 175; ++position) {
    const auto key = static_cast<Key>(position);
    EXPECT_EQ(vorlix::Input::indexForName(vorlix::Input::rawName(key)), key);
  }
  EXPECT_EQ(vorlix::Input::indexForName("a"), Key::a);
  EXPECT_EQ(vorlix::Input::indexForName("delete"), Key::delete_);
  // A longer form, another case and the enumerator's own spelling are all refused, because the
  // match is exact.
  EXPECT_EQ(vorlix::Input::indexForName("KeyA"), std::nullopt);
  EXPECT_EQ(vorlix::Input::indexForName("A"), std::nullopt);
  EXPECT_EQ(vorlix::Input::indexForName("delete_"), std::nullopt);
}

// The core's value is the position plus one: backquote is at 0 and gives 1, paste is at 174 and
// gives 175. The two named constants check the order in between, with a at 19 giving 20 and
// delete_ at 67 giving 68.
TEST(InputKeys, CoreValuesCountFromOne) {
  EXPECT_EQ(vorlix::Input::toCore(Key::backquote), 1);
  EXPECT_EQ(vorlix::Input::toCore(Key::paste), 175);
  EXPECT_EQ(vorlix::Input::toCore(Key::a), NIMBREL_KEY_A);
  EXPECT_EQ(vorlix::Input::toCore(Key::delete_), NIMBREL_KEY_DELETE_);
}

// The list has its own order, not the enum's: it starts at a and ends with contextMenu, which the
// enum places in the middle.
TEST(InputKeys, AllCasesAreTheNamedKeysEachFoundByItsKeycode) {
  const auto cases = vorlix::Input::allCases();
  ASSERT_EQ(cases.size(), 117U);
  EXPECT_EQ(cases.front().key, Key::a);
  EXPECT_EQ(cases.front().displayName, "A");
  EXPECT_EQ(cases.back().key, Key::contextMenu);
  // keyForKeyCode returns the first match, so a keycode listed twice would hide the later key. The
  // set reports such a pair directly, since insert() says whether the code was new.
  std::set<std::uint32_t> codes;
  for (const auto& named : cases) {
    const auto code = vorlix::Input::keyCode(named.key);
    ASSERT_TRUE(code) << vorlix::Input::rawName(named.key);
    EXPECT_TRUE(codes.insert(*code).second) << "two keys share " << *code;
    EXPECT_EQ(vorlix::Input::keyForKeyCode(*code), named.key);
  }
}

TEST(InputKeys, KeycodesOutsideTheNamedKeysGiveNoKey) {
  struct Case {
    std::uint32_t keycode;
    std::optional<Key> key;
  };
  // Keycodes are evdev codes + 8: insert is 110 + 8 = 118, num lock 69 + 8 = 77 and arrow up 103 +
  // 8 = 111. Code 8 would be evdev 0, which is no key, and 0 is what an event carries for a key
  // without a keycode.
  const Case cases[] = {
      {118, Key::insert},
      {77, Key::numLock},
      {111, Key::arrowUp},
      {8, std::nullopt},
      // Print Screen has a keycode but is not offered by name.
      {107, std::nullopt},
      {0, std::nullopt},
  };
  // Compares optionals, so a row that expects nothing fails if any key is found.
  for (const Case& c : cases) EXPECT_EQ(vorlix::Input::keyForKeyCode(c.keycode), c.key) << c.keycode;
}

}  // namespace
