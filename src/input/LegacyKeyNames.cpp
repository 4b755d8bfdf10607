/*
 * Turns an older key name into a trigger key through a table fixed at compile time.
 * keyFromLegacyName strips one "physical:" prefix if there is one, scans the table for the
 * remaining text, and the prefix then decides which of the row's two keys comes back. For
 * character rows the two differ: "zero" gives the character '0', while "physical:zero" gives
 * Key::digit_0. An unknown name is nullopt, not an error.
 */
#include "input/LegacyKeyNames.h"

#include <algorithm>
#include <array>

namespace nimbrel::input {

namespace {

// An older name gives `alone` by itself and, written after "physical:", the
// physical key `with_prefix` (every name but "plus" has that form).
struct LegacyName {
  std::string_view name;
  // Holds a character or a physical key, depending on which of the two helpers below built the
  // row.
  Binding::Trigger::Key alone;
  std::optional<Key> with_prefix;
};

// Uses one key for both forms, so "up" and "physical:up" both give Key::arrow_up.
constexpr LegacyName physical(std::string_view name, Key key) { return {name, key, key}; }

constexpr LegacyName character(std::string_view name, char32_t alone, std::optional<Key> with_prefix) {
  return {name, alone, with_prefix};
}

constexpr std::array legacy_names = {
    character("zero", '0', Key::digit_0),  character("one", '1', Key::digit_1),
    character("two", '2', Key::digit_2),   character("three", '3', Key::digit_3),
    character("four", '4', Key::digit_4),  character("five", '5', Key::digit_5),
    character("six", '6', Key::digit_6),   character("seven", '7', Key::digit_7),
    character("eight", '8', Key::digit_8), character("nine", '9', Key::digit_9),
    character("plus", '+', std::nullopt),  character("apostrophe", '\'', Key::quote),
    physical("grave_accent", Key::backquote),
    physical("left_bracket", Key::bracket_left),
    physical("right_bracket", Key::bracket_right),
    physical("up", Key::arrow_up),
    physical("down", Key::arrow_down),
    physical("left", Key::arrow_left),
    physical("right", Key::arrow_right),
    physical("kp_0", Key::numpad_0),
    physical("kp_1", Key::numpad_1),
    physical("kp_2", Key::numpad_2),
    physical("kp_3", Key::numpad_3),
    physical("kp_4", Key::numpad_4),
    physical("kp_5", Key::numpad_5),
    physical("kp_6", Key::numpad_6),
    physical("kp_7", Key::numpad_7),
    physical("kp_8", Key::numpad_8),
    physical("kp_9", Key::numpad_9),
    physical("kp_add", Key::numpad_add),
    physical("kp_begin", Key::numpad_begin),
    physical("kp_decimal", Key::numpad_decimal),
    physical("kp_delete", Key::numpad_delete),
    physical("kp_divide", Key::numpad_divide),
    physical("kp_down", Key::numpad_down),
    physical("kp_end", Key::numpad_end),
    physical("kp_enter", Key::numpad_enter),
    physical("kp_equal", Key::numpad_equal),
    physical("kp_home", Key::numpad_home),
    physical("kp_insert", Key::numpad_insert),
    physical("kp_left", Key::numpad_left),
    physical("kp_multiply", Key::numpad_multiply),
    physical("kp_page_down", Key::numpad_page_down),
    physical("kp_page_up", Key::numpad_page_up),
    physical("kp_right", Key::numpad_right),
    physical("kp_separator", Key::numpad_separator),
    physical("kp_subtract", Key::numpad_subtract),
    physical("kp_up", Key::numpad_up),
    physical("left_alt", Key::alt_left),
    physical("right_alt", Key::alt_right),
    physical("left_control", Key::control_left),
    physical("right_control", Key::control_right),
    physical("left_shift", Key::shift_left),
    physical("right_shift", Key::shift_right),
    physical("left_super", Key::meta_left),
    physical("right_super", Key::meta_right),
};

constexpr std::string_view physical_prefix = "physical:";

// Counts the accepted spellings: 56 names alone plus 55 with the prefix make 111. A new row raises
// the sum by two, or by one if it has no prefixed key, so the number has to change together with
// the table.
static_assert(legacy_names.size() + std::ranges::count_if(legacy_names, [](const LegacyName& n) {
                return n.with_prefix.has_value();
              }) == 111);

}  // namespace

std::optional<Binding::Trigger::Key> keyFromLegacyName(std::string_view name) noexcept {
  const bool prefixed = name.starts_with(physical_prefix);
  // The prefix comes off once: "physical:physical:up" becomes "physical:up", which no row has, and
  // a bare "physical:" leaves an empty name that matches nothing.
  if (prefixed) name.remove_prefix(physical_prefix.size());
  // The first match wins, so a second row with the same name would never be reached.
  const auto found = std::ranges::find(legacy_names, name, &LegacyName::name);
  if (found == legacy_names.end()) return std::nullopt;
  if (!prefixed) return found->alone;
  // "physical:plus" ends here: its row exists but has no physical key to give.
  if (!found->with_prefix) return std::nullopt;
  return *found->with_prefix;
}

}  // namespace nimbrel::input
