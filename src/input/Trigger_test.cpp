/*
 * Checks the text form of triggers in both directions, with the older key names that parsing also
 * accepts. Tables fix what each text reads as and how each trigger is written, and a round trip
 * over the keys and modifier sets ties the two together. Another test stops the writer midway to
 * see that its error comes back. Comparisons use the exact operator==, so a change of letter case
 * would fail here although eql ignores it.
 */
#include "input/Trigger.h"

#include <gtest/gtest.h>

#include "base/TestWriters.h"
#include "input/LegacyKeyNames.h"

namespace nimbrel::input::Binding {
namespace {

using testing::formatted;

constexpr Mods mods(std::uint16_t bits) { return Mods{bits}; }

Trigger physical(Key key, std::uint16_t bits = 0) { return {key, mods(bits)}; }
Trigger unicode(char32_t codepoint, std::uint16_t bits = 0) { return {codepoint, mods(bits)}; }

// The cases around "+" are the subtle ones. "ctrl++" is ctrl with the plus key, "ctrl+" is ctrl
// with no key and so equals unidentified, and "++" is an error. "unidentified+a" reads as a
// because unidentified counts as no key yet, while in "a+unidentified" it comes as a second key.
// "caps_lock" is a modifier word, but "CapsLock" names the key.
TEST(Trigger, ParsesTheTriggerSyntax) {
  const struct {
    std::string_view text;
    Result<Trigger> expected;
  } cases[] = {
      {"a", unicode('a')},
      {"A", unicode('A')},  // not folded when read
      {"key_a", physical(Key::key_a)},
      {"KeyA", physical(Key::key_a)},
      {"KEY_A", physical(Key::key_a)},
      {"1", unicode('1')},
      {"digit_1", physical(Key::digit_1)},
      {"Digit1", physical(Key::digit_1)},
      {"one", unicode('1')},
      {"physical:one", physical(Key::digit_1)},
      {"é", unicode(U'é')},
      {"+", unicode('+')},
      {"ctrl++", unicode('+', Mods::ctrl)},
      {"++", fail(Error::InvalidFormat)},
      {"ctrl+", physical(Key::unidentified, Mods::ctrl)},
      {"ctrl+a", unicode('a', Mods::ctrl)},
      {"a+ctrl", unicode('a', Mods::ctrl)},
      {"shift+a+ctrl", unicode('a', Mods::ctrl | Mods::shift)},
      {"control+opt+option", fail(Error::InvalidFormat)},
      {"cmd+alt+control+shift+f5", physical(Key::f5, Mods::super | Mods::alt | Mods::ctrl | Mods::shift)},
      {"ctrl+a+b", fail(Error::InvalidFormat)},
      {"ctrl+ctrl+a", fail(Error::InvalidFormat)},
      {"cmd+super+a", fail(Error::InvalidFormat)},
      {"Ctrl+a", fail(Error::InvalidFormat)},
      {"ctrl+nokey", fail(Error::InvalidFormat)},
      {"ctrl + a", fail(Error::InvalidFormat)},
      {"caps_lock+a", unicode('a', Mods::caps_lock)},
      {"num_lock+caps_lock+x", unicode('x', Mods::caps_lock | Mods::num_lock)},
      {"CapsLock", physical(Key::caps_lock)},
      {"unidentified+a", unicode('a')},
      {"a+unidentified", fail(Error::InvalidFormat)},
      {"catch_all", Trigger{Trigger::CatchAll{}, {}}},
      {"ctrl+catch_all", Trigger{Trigger::CatchAll{}, mods(Mods::ctrl)}},
      {"Catch_All", fail(Error::InvalidFormat)},
      {"F1", physical(Key::f1)},
      {"f1", physical(Key::f1)},
      {"F_1", fail(Error::InvalidFormat)},
      {"up", physical(Key::arrow_up)},
      {"physical:up", physical(Key::arrow_up)},
      {"kp_1", physical(Key::numpad_1)},
      {"plus", unicode('+')},
      {"physical:plus", fail(Error::InvalidFormat)},
      {"\xff", fail(Error::InvalidFormat)},
      {"ab", fail(Error::InvalidFormat)},
      {"", fail(Error::InvalidFormat)},
  };
  // A Result is compared whole, so a failing text must give the expected error and not merely
  // fail.
  for (const auto& c : cases) EXPECT_EQ(Trigger::parse(c.text), c.expected) << c.text;
}

// Written order does not depend on the order read: "shift+ctrl+A" comes back as "ctrl+shift+A".
// Lock modifiers and side bits are dropped, so such triggers do not read back equal. U+D800 is a
// surrogate with no UTF-8 form and is written as the replacement character U+FFFD.
TEST(Trigger, WritesModifiersInAFixedOrder) {
  const struct {
    Trigger trigger;
    std::string_view text;
  } cases[] = {
      {physical(Key::key_a, Mods::shift | Mods::ctrl | Mods::alt | Mods::super), "super+ctrl+alt+shift+key_a"},
      {unicode('A', Mods::shift | Mods::ctrl), "ctrl+shift+A"},
      {unicode('+', Mods::ctrl), "ctrl++"},
      {unicode('a', Mods::caps_lock | Mods::num_lock | Mods::shift_side), "a"},
      {unicode(0xD800), "\xEF\xBF\xBD"},
      {Trigger{Trigger::CatchAll{}, mods(Mods::alt)}, "alt+catch_all"},
      {physical(Key::unidentified), "unidentified"},
      // Their names read as modifiers, their W3C names as the keys.
      {physical(Key::caps_lock), "CapsLock"},
      {physical(Key::num_lock, Mods::ctrl), "ctrl+NumLock"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatted(c.trigger), c.text);
  EXPECT_EQ(formatted(*Trigger::parse("shift+ctrl+A")), "ctrl+shift+A");
  EXPECT_EQ(formatted(*Trigger::parse("cmd+KeyA")), "super+key_a");
}

TEST(Trigger, WriterFailureStopsTheText) {
  // The five characters of "ctrl+" just fit. The next part, "shift+", fails, and nothing of it or
  // of the key may follow.
  testing::ShortWriter out(5);
  EXPECT_EQ(physical(Key::key_a, Mods::ctrl | Mods::shift).format(out), fail(Error::WriteFailed));
  EXPECT_EQ(out.text, "ctrl+");
}

constexpr std::uint16_t binding_modifiers[] = {Mods::shift, Mods::ctrl, Mods::alt, Mods::super};

// Every subset of the four modifiers that triggers write.
std::vector<Mods> modifierSets() {
  std::vector<Mods> sets;
  // Bit i of subset selects entry i of the array: subset 5 is binary 0101 and gives shift and alt.
  // Subset 0 gives the trigger without modifiers.
  for (unsigned subset = 0; subset < 16; ++subset) {
    std::uint16_t bits = 0;
    for (unsigned i = 0; i < 4; ++i) {
      if (subset & (1u << i)) bits |= binding_modifiers[i];
    }
    sets.push_back(mods(bits));
  }
  return sets;
}

// Only modifiers that are written can survive the round trip, so lock and side bits are left out
// of the sets.
TEST(Trigger, EveryKeyAndModifierSetReadsBackAsWritten) {
  // "+" is also the separator, "a" and "A" must stay apart, and the others cover control
  // characters and code points of two and four UTF-8 bytes.
  std::vector<Trigger::Key> keys = {Trigger::CatchAll{}, U'+', U'a', U'A', U'\0', U'é', U'😀', U'\x7f'};
  // Every named key is tried, so a new key whose written name reads as a modifier or as a code
  // point fails here.
  for (const Key key : enumValues<Key>()) keys.emplace_back(key);
  for (const Trigger::Key& key : keys) {
    for (const Mods set : modifierSets()) {
      const Trigger trigger{key, set};
      const std::string text = formatted(trigger);
      EXPECT_EQ(Trigger::parse(text), trigger) << text;
    }
  }
}

// A bare older name may give a code point where the "physical:" form gives the key: "zero" is the
// character 0, but "physical:nine" is digit_9. Names without a character, such as grave_accent in
// this table, give the key both ways. Lookup is case-sensitive, and the prefix is taken off once
// only.
TEST(LegacyKeyNames, MapOlderNames) {
  const struct {
    std::string_view name;
    std::optional<Trigger::Key> expected;
  } cases[] = {
      {"zero", U'0'},
      {"physical:nine", Key::digit_9},
      {"apostrophe", U'\''},
      {"physical:apostrophe", Key::quote},
      {"grave_accent", Key::backquote},
      {"physical:grave_accent", Key::backquote},
      {"kp_page_down", Key::numpad_page_down},
      {"physical:right_control", Key::control_right},
      {"left_super", Key::meta_left},
      {"plus", U'+'},
      {"physical:plus", std::nullopt},
      {"physical:", std::nullopt},
      {"Up", std::nullopt},
      {"physical:physical:up", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(keyFromLegacyName(c.name), c.expected) << c.name;
}

}  // namespace
}  // namespace nimbrel::input::Binding
