/*
 * Tests which binding a key event finds and which parts of an event its hash depends on. The first
 * test runs a table: each case builds a fresh set, looks up one event and compares the matched
 * trigger, written as text, with the expected one. The second changes copies of one event and
 * compares their hashes.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/TestWriters.h"
#include "input/KeyEvent.h"
#include "input/Set.h"
#include "input/TestKeys.h"

namespace nimbrel::input::Binding {
namespace {

using input::testing::formatted;
using input::testing::press;

constexpr std::uint16_t ctrl = Mods::ctrl;
// Right ctrl with caps lock: only the four binding modifiers count.
constexpr std::uint16_t right_ctrl_caps = Mods::ctrl | Mods::ctrl_side | Mods::caps_lock;

TEST(SetGetEvent, TakesTheMostSpecificNameOfTheKeyThatIsBound) {
  // The cases follow the order in which getEvent tries names. For key_q typing "a" with unshifted
  // 'q', it tries key_q, then the code point a, then q, then catch_all; a set holding only
  // q=new_window is thus matched at the third try.
  const struct {
    std::vector<std::string_view> bindings;
    KeyEvent event;
    std::optional<std::string> found;  // the matched trigger as written
    const char* reason;
  } cases[] = {
      {{"key_a=new_tab", "a=new_window"}, press(Key::key_a, "a"),
       "key_a", "the physical key comes first"},
      {{"a=new_window", "catch_all=ignore"}, press(Key::key_q, "a", 0, 'q'),
       "a", "then the text, on a layout where key_q types a"},
      {{"q=new_window"}, press(Key::key_q, "a", 0, 'q'),
       "q", "then the unshifted code point"},
      {{"q=new_window"}, press(Key::unidentified, "\xff", 0, 'q'),
       "q", "text that is not UTF-8 is passed over"},
      {{"a=new_window"}, press(Key::unidentified, "ab"), std::nullopt,
       "text of two code points names no key"},
      {{"A=new_window"}, press(Key::unidentified, "a"), "A", "code points match folded"},
      {{"ctrl+a=new_window"}, press(Key::unidentified, "a", right_ctrl_caps), "ctrl+a",
       "sides and lock keys do not count"},
      {{"a=new_window"}, press(Key::unidentified, "a", ctrl), std::nullopt,
       "a binding without ctrl does not take ctrl+a"},
      {{"catch_all=ignore", "ctrl+catch_all=new_tab"}, press(Key::f5, "", ctrl),
       "ctrl+catch_all", "catch_all with the modifiers first"},
      {{"catch_all=ignore"}, press(Key::f5, "", ctrl), "catch_all",
       "then catch_all without them"},
      {{"shift+catch_all=ignore"}, press(Key::f5), std::nullopt,
       "no modifiers held: no second catch_all"},
      {{"f5=new_tab"}, press(Key::f5), "f5", "physical keys with no code point"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    Set set(heapAllocator());
    for (const std::string_view binding : c.bindings) ASSERT_TRUE(set.parseAndPut(binding)) << binding;
    const Set::Bindings::Entry* entry = set.getEvent(c.event);
    if (!c.found) {
      // The message is evaluated only when the expectation fails, so entry is not null where it is
      // read.
      EXPECT_EQ(entry, nullptr) << formatted(entry->key);
      continue;
    }
    // Must be an ASSERT: it leaves the test before the next line would read through a null entry.
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(formatted(entry->key), *c.found);
  }
}

TEST(SetGetEvent, TheBindingHashTellsKeysApartByKeyCodePointAndBindingModifiers) {
  const KeyEvent pressed = press(Key::key_a, "a", ctrl);
  KeyEvent release = pressed;
  release.action = KeyAction::release;
  // The unshifted code point stays 'a', since press set it from the text and the copy keeps it;
  // only the text is cleared.
  release.text = "";
  release.mods = Mods{right_ctrl_caps};
  EXPECT_EQ(bindingHash(pressed), bindingHash(release)) << "text, action, sides and locks do not count";

  KeyEvent other_key = pressed;
  other_key.key = Key::key_b;
  KeyEvent other_codepoint = pressed;
  other_codepoint.unshifted_codepoint = 'b';
  KeyEvent other_mods = pressed;
  other_mods.mods = Mods{Mods::ctrl | Mods::shift};
  // Each event differs from pressed in just one field, so an equal hash points to the field that
  // was left out.
  for (const KeyEvent& other : {other_key, other_codepoint, other_mods}) {
    EXPECT_NE(bindingHash(pressed), bindingHash(other));
  }
}

}  // namespace
}  // namespace nimbrel::input::Binding
