/*
 * Checks Key::matches against a table of keys, each asked for one code point and modifier set. The
 * rows cover its three ways to match and the near misses of each, so a change to one rule shows up
 * as a named row.
 */
#include "tui/TestKeys.h"
#include "tui/Key.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace nimbrel::tui {
namespace {

using testing::keyOf;

TEST(KeyMatches, ByCodepointTextOrShiftedCodepoint) {
  constexpr std::uint8_t shift = Key::shift, ctrl = Key::ctrl, alt = Key::alt;
  // Both lock bits, 64 | 128 = 192. They are dropped from the key's modifiers but not from the
  // ones asked for, so asking for caps lock compares 0 with 64 and fails.
  constexpr std::uint8_t locks = Key::caps_lock | Key::num_lock;
  struct Case {
    const char* name;
    Key key;
    char32_t c;
    std::uint8_t m;
    bool matches;
  };
  // A row should reach the rule it is named for: the surrogate row has differing code points and
  // no shifted one, so only the text test could match, and that refuses surrogates.
  const Case cases[] = {
      {"same code point and modifiers", keyOf('q', 0, "q"), 'q', 0, true},
      {"other modifiers", keyOf('q', ctrl), 'q', 0, false},
      {"locks are not counted", keyOf('q', ctrl | locks), 'q', ctrl, true},
      {"asked with a lock", keyOf('q', 0), 'q', Key::caps_lock, false},
      {"shift and a letter by the text", keyOf('a', shift, "A"), 'a', shift, true},
      // The text typed is A and no other modifier is held.
      {"capital letter by the text", keyOf('a', shift, "A"), 'A', 0, true},
      {"capital letter with ctrl asked", keyOf('a', shift, "A"), 'A', ctrl, false},
      {"text without shift asked", keyOf('a', shift, "A"), 'a', 0, false},
      {"text with another modifier held", keyOf('a', shift | alt, "A"), 'a', shift, false},
      {"text with the same other modifier", keyOf('a', shift | alt, "A"), 'a', shift | alt, true},
      {"caps lock typing a capital", keyOf('a', Key::caps_lock, "A"), 'A', 0, true},
      {"multi-byte text", keyOf(0xE9, 0, "\xC3\xA9"), 0xE9, 0, true},
      {"surrogate asked", keyOf(0xD800, shift, "A"), 0xDC00, 0, false},
      {"beyond the last code point", keyOf('x', 0, "x"), 0x110000, 0, false},
      {"shifted code point", keyOf('1', shift, {}, '!'), '!', 0, true},
      {"shifted code point with locks", keyOf('1', shift | locks, {}, '!'), '!', 0, true},
      {"shifted code point without shift held", keyOf('1', 0, {}, '!'), '!', 0, false},
      {"shifted code point with ctrl", keyOf('1', shift | ctrl, {}, '!'), '!', ctrl, true},
      {"shifted code point, other modifiers asked", keyOf('1', shift, {}, '!'), '!', ctrl, false},
      {"functional key", keyOf(57352, 0), 57352, 0, true},
  };
  for (const Case& c : cases) {
    // The name is printed on failure, as the loop gives all rows the same line.
    EXPECT_EQ(c.key.matches(c.c, c.m), c.matches) << c.name;
  }
}

}  // namespace
}  // namespace nimbrel::tui
