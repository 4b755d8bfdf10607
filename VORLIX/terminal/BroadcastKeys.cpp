/*
 * Sorts one key press in two independent ways: as a shortcut to a pinned tab, and as typing for
 * other panes. Both answers come from the event alone, with no state kept between presses. The
 * typing side tests its cases in a fixed order, Return, modifier keys, text, then the key itself,
 * and each later case relies on the earlier ones being ruled out.
 */
#include "terminal/BroadcastKeys.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "bridge/ModifierKeys.h"

namespace vorlix {
namespace {

constexpr std::uint32_t returnKeycode = 36;
constexpr std::uint32_t keypadEnterKeycode = 104;

// The shifted digits 1 to 9 of a US keyboard, for a press whose key's own
// code point is unknown.
constexpr std::string_view usShiftedDigits = "!@#$%^&*(";

// '3' gives 2 by its distance from '1', and '#' gives 2 by its index in the string; '0' and ')'
// match neither.
std::optional<std::size_t> digitPosition(char32_t character) {
  if (character >= U'1' && character <= U'9') return std::size_t(character - U'1');
  // The cast below would cut a larger code point to its low byte: U+0123 would become 0x23, '#',
  // and pass as 3.
  if (character > 0x7f) return std::nullopt;
  const std::size_t shifted = usShiftedDigits.find(char(character));
  return shifted != std::string_view::npos ? std::optional(shifted) : std::nullopt;
}

// Bytes are compared unsigned: where char is signed, those of "é" would be negative and count as
// control characters.
bool isPrintable(std::string_view utf8) {
  return !utf8.empty() && std::ranges::none_of(utf8, [](char byte) {
    const auto code = static_cast<unsigned char>(byte);
    return code < 0x20 || code == 0x7f;
  });
}

Input::KeyEvent plainReturn(Input::Action action) { return {.action = action, .keycode = returnKeycode}; }

// The press as the core reads a pane's keys: control and super never
// count as consumed, and shift only where it made the text.
Input::KeyEvent samePress(const KeyDownEvent& event) {
  const Input::Mods mods = Input::modsFromEventFlags(event.modifiers);
  const bool typesText = isPrintable(event.text);
  return {
      .action = event.isRepeat ? Input::Action::repeat : Input::Action::press,
      .keycode = event.keycode,
      .text = typesText ? std::optional(event.text) : std::nullopt,
      .mods = mods,
      .consumedMods = Input::Mods{typesText ? mods.rawValue & Input::Mods::shift : 0},
      .unshiftedCodepoint = std::uint32_t(event.unshiftedCodepoint),
  };
}

}  // namespace

std::optional<std::size_t> pinnedTabShortcut(const KeyDownEvent& event) {
  static constexpr std::array<KeyModifiers, 2> shortcutModifiers = {
      KeyModifiers{.option = true, .shift = true},
      KeyModifiers{.shift = true, .command = true},
  };
  // The whole set must match, so one more modifier, even caps lock, rules the shortcut out.
  if (std::ranges::find(shortcutModifiers, event.modifiers) == shortcutModifiers.end()) return std::nullopt;
  // A known code point decides alone, so a letter never falls back to its text.
  if (event.unshiftedCodepoint != 0) return digitPosition(event.unshiftedCodepoint);
  return event.text.size() == 1 ? digitPosition(char32_t(static_cast<unsigned char>(event.text.front())))
                                : std::nullopt;
}

MirroredTyping mirroredTyping(const KeyDownEvent& event) {
  // Tested before the text, whatever modifiers are held; the flag stays false, so bindings don't
  // hold Return back.
  if (event.keycode == returnKeycode || event.keycode == keypadEnterKeycode) {
    return TypedKeys{{plainReturn(Input::Action::press), plainReturn(Input::Action::release)}};
  }
  if (Input::modifierKeyOf(event.keycode)) return std::monostate{};
  const KeyModifiers& held = event.modifiers;
  if (!held.control && !held.option && !held.command && isPrintable(event.text)) return TypedText{event.text};
  if (event.keycode == 0) return std::monostate{};
  return TypedKeys{{samePress(event)}, true};
}

}  // namespace vorlix
