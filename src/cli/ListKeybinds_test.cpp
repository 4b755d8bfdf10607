/*
 * Tests the order of the keybinding list through lessThan alone, without parsing bindings or
 * printing. A table of pairs fixes which of two entries comes first at each stage of the
 * comparison, a second test covers entries that are neither before nor after each other, and a
 * third checks the strict weak order that the standard sorting algorithms require on random
 * entries. Actions stay empty throughout, as the order does not depend on them.
 */
#include "cli/ListKeybinds.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace nimbrel::cli::listKeybinds {
namespace {

using input::Mods;
using input::Binding::Trigger;

Trigger trigger(std::uint16_t mods, Trigger::Key key) { return {key, Mods{mods}}; }

const Trigger ctrl_a = trigger(Mods::ctrl, input::Key::key_a);
const Trigger ctrl_b = trigger(Mods::ctrl, input::Key::key_b);
const Trigger ctrl_shift_a = trigger(Mods::ctrl | Mods::shift, input::Key::key_a);
const Trigger shift_a = trigger(Mods::shift, input::Key::key_a);
const Trigger alt_a = trigger(Mods::alt, input::Key::key_a);
const Trigger super_a = trigger(Mods::super, input::Key::key_a);
// The lock bit adds nothing to the modifier count but raises the value of the whole set, which
// decides between sets of equal count.
const Trigger caps_ctrl_a = trigger(Mods::caps_lock | Mods::ctrl, input::Key::key_a);
const Trigger ctrl_letter_a = trigger(Mods::ctrl, U'a');
// Code point 5 has to be smaller than key_a's number for its row in the order table to hold.
const Trigger ctrl_control_e = trigger(Mods::ctrl, char32_t{5});
// A code point carrying key_a's number: a different kind of key, yet one the order cannot tell
// from key_a.
const Trigger ctrl_key_number_20 = trigger(Mods::ctrl, char32_t(input::Key::key_a));
const Trigger ctrl_letter_z = trigger(Mods::ctrl, U'z');
const Trigger ctrl_catch_all = trigger(Mods::ctrl, Trigger::CatchAll{});
const Trigger plain_a = trigger(0, input::Key::key_a);
const Trigger plain_b = trigger(0, input::Key::key_b);
const Trigger shift_x = trigger(Mods::shift, input::Key::key_x);
const Trigger ctrl_x = trigger(Mods::ctrl, input::Key::key_x);

// Two entries reduced to what lessThan reads, and the rule that puts the first ahead.
struct OrderCase {
  std::optional<std::string_view> first_table;
  std::vector<Trigger> first;
  std::optional<std::string_view> second_table;
  std::vector<Trigger> second;
  const char* why;
};

// Each row's first item sorts strictly before its second.
TEST(ListKeybinds, Order) {
  // Some rows set an earlier rule against a later one: the root binding shift+a comes before a
  // table's sequence that is longer and has more modifiers, and a two-trigger sequence comes
  // before a single trigger with more modifiers.
  const OrderCase cases[] = {
      {{}, {ctrl_a}, "a", {ctrl_a}, "root bindings before any key table"},
      {{}, {shift_a}, "a", {ctrl_shift_a, ctrl_a}, "root bindings before a table's longer, busier ones"},
      {"a", {ctrl_a}, "b", {ctrl_a}, "tables in byte order of their names"},
      {"a", {ctrl_a}, "ab", {ctrl_a}, "a name before the longer names it begins"},
      {"z", {ctrl_a}, "\xC3\xA9", {ctrl_a}, "names compare as unsigned bytes"},
      {"t", {ctrl_a, plain_a}, "t", {ctrl_shift_a}, "a two-trigger sequence before a single trigger"},
      {{}, {ctrl_shift_a}, {}, {ctrl_a}, "ctrl and shift before ctrl alone"},
      {{}, {super_a}, {}, {alt_a}, "super before alt"},
      {{}, {alt_a}, {}, {ctrl_a}, "alt before ctrl"},
      {{}, {ctrl_a}, {}, {shift_a}, "ctrl before shift"},
      {{}, {caps_ctrl_a}, {}, {ctrl_a}, "lock bits are not counted, but make the set larger"},
      {{}, {plain_a, ctrl_x}, {}, {plain_b, shift_x}, "every trigger's modifiers before any key"},
      {{}, {ctrl_a}, {}, {ctrl_b}, "smaller key first"},
      {{}, {ctrl_control_e}, {}, {ctrl_a}, "a code point below a physical key's number"},
      {{}, {ctrl_a}, {}, {ctrl_letter_a}, "a physical key's number below a code point"},
      {{}, {ctrl_letter_z}, {}, {ctrl_catch_all}, "catch_all after every other key"},
  };
  for (const auto& c : cases) {
    // The entries only view the vectors inside `c`, which live as long as `cases`.
    const KeybindEntry first{c.first_table, c.first, {}};
    const KeybindEntry second{c.second_table, c.second, {}};
    EXPECT_TRUE(lessThan(first, second)) << c.why;
    // The reverse is checked as well, since a comparison that said yes both ways would pass the
    // first check.
    EXPECT_FALSE(lessThan(second, first)) << c.why;
  }
}

TEST(ListKeybinds, EqualItemsAreUnordered) {
  // Named vectors, because the entries' spans need storage that outlives them.
  const std::vector<Trigger> key{ctrl_a};
  const std::vector<Trigger> same_number{ctrl_key_number_20};
  const KeybindEntry physical{"t", key, {}};
  const KeybindEntry codepoint{"t", same_number, {}};
  EXPECT_FALSE(lessThan(physical, physical));
  EXPECT_FALSE(lessThan(physical, codepoint)) << "a key and a code point of the same number";
  EXPECT_FALSE(lessThan(codepoint, physical));
}

// Irreflexive, transitive, and with incomparability transitive too, over
// random items whose tables, modifiers and key numbers often coincide.
TEST(ListKeybinds, StrictWeakOrder) {
  // A fixed seed repeats the same random numbers, so a failure can be reproduced.
  std::mt19937 random(115);
  // Small pools make ties frequent: 6 modifier sets and 5 keys give just 30 triggers. Without ties
  // the check on unordered entries would seldom have anything to test.
  const std::optional<std::string_view> tables[] = {std::nullopt, "a", "ab", "b"};
  const std::uint16_t mods[] = {0, Mods::shift, Mods::ctrl, Mods::ctrl | Mods::shift, Mods::caps_lock | Mods::ctrl,
                                Mods::super};
  const Trigger::Key keys[] = {input::Key::key_a, input::Key::key_b, char32_t(input::Key::key_a), U'a',
                               Trigger::CatchAll{}};
  // Sized up front because `items` keeps spans into these vectors; each one is filled before its
  // span is taken.
  std::vector<std::vector<Trigger>> sequences(60);
  std::vector<KeybindEntry> items;
  for (auto& sequence : sequences) {
    // One or two triggers.
    for (std::size_t n = 1 + random() % 2; n > 0; --n) {
      sequence.push_back(trigger(mods[random() % std::size(mods)], keys[random() % std::size(keys)]));
    }
    items.push_back({tables[random() % std::size(tables)], sequence, {}});
  }
  const auto unordered = [](const KeybindEntry& a, const KeybindEntry& b) {
    return !lessThan(a, b) && !lessThan(b, a);
  };
  for (const KeybindEntry& a : items) {
    ASSERT_FALSE(lessThan(a, a));
    for (const KeybindEntry& b : items) {
      // 60 entries make 216,000 triples.
      for (const KeybindEntry& c : items) {
        // Written as "not the premise, or the conclusion": if a is before b and b before c, a must
        // be before c.
        ASSERT_TRUE(!(lessThan(a, b) && lessThan(b, c)) || lessThan(a, c));
        // Being unordered has to carry over too, or a sort could not group tied entries
        // consistently.
        ASSERT_TRUE(!(unordered(a, b) && unordered(b, c)) || unordered(a, c));
      }
    }
  }
}

}  // namespace
}  // namespace nimbrel::cli::listKeybinds
