/*
 * Names key presses in the trigger grammar and brings differently spelled triggers to one sorted
 * form. A press is looked up in the table of named keys first, and the text it types counts only
 * when the table has no name for it. The two results are ordered differently: a press's text keeps
 * its modifiers in a fixed order, while the canonical form sorts modifiers and key together. Both
 * sides of a comparison therefore have to be normalized. Nothing here keeps state between calls.
 */
#include "terminal/keys/KeyTriggerText.h"

#include <linux/input-event-codes.h>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "base/TextCase.h"

namespace vorlix {

namespace {

// XKB numbers a key 8 above evdev: KEY_ENTER is 28, so the table holds 36 for it.
constexpr std::uint32_t xkb(int evdev) { return static_cast<std::uint32_t>(evdev) + 8; }

// The array's size has to equal the number of rows. A spare element would be keycode 0 with an
// empty name, and a lookup of 0 would then succeed.
constexpr std::array<std::pair<std::uint32_t, std::string_view>, 26> special_keys = {{
    {xkb(KEY_ENTER), "enter"},     {xkb(KEY_TAB), "tab"},        {xkb(KEY_SPACE), "space"},
    {xkb(KEY_BACKSPACE), "backspace"}, {xkb(KEY_ESC), "escape"}, {xkb(KEY_DELETE), "delete"},
    {xkb(KEY_HOME), "home"},       {xkb(KEY_END), "end"},        {xkb(KEY_PAGEUP), "page_up"},
    {xkb(KEY_PAGEDOWN), "page_down"}, {xkb(KEY_LEFT), "left"},   {xkb(KEY_RIGHT), "right"},
    {xkb(KEY_DOWN), "down"},       {xkb(KEY_UP), "up"},          {xkb(KEY_F1), "f1"},
    {xkb(KEY_F2), "f2"},           {xkb(KEY_F3), "f3"},          {xkb(KEY_F4), "f4"},
    {xkb(KEY_F5), "f5"},           {xkb(KEY_F6), "f6"},          {xkb(KEY_F7), "f7"},
    {xkb(KEY_F8), "f8"},           {xkb(KEY_F9), "f9"},          {xkb(KEY_F10), "f10"},
    {xkb(KEY_F11), "f11"},         {xkb(KEY_F12), "f12"},
}};

std::string_view trimmed(std::string_view text) {
  constexpr std::string_view blanks = " \t";
  const std::size_t first = text.find_first_not_of(blanks);
  // For a text of blanks alone, substr(npos) would throw, so it ends here as an empty view.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace

std::optional<std::string_view> specialKeyName(std::uint32_t keycode) {
  const auto* found = std::ranges::find(special_keys, keycode, &std::pair<std::uint32_t, std::string_view>::first);
  if (found == special_keys.end()) return std::nullopt;
  return found->second;
}

std::optional<std::string> keyTriggerString(const KeyModifiers& modifiers, std::uint32_t keycode,
                                            std::string_view characters) {
  // Named keys such as the arrows type nothing here, unlike the platforms
  // that give them private characters; their name is enough.
  const std::optional<std::string_view> name = specialKeyName(keycode);
  if (!name && characters.empty()) return std::nullopt;
  // The order of these rows is the order of the words in the text.
  const std::pair<bool KeyModifiers::*, std::string_view> words[] = {
      {&KeyModifiers::command, "super"},
      {&KeyModifiers::shift, "shift"},
      {&KeyModifiers::option, "alt"},
      {&KeyModifiers::control, "ctrl"},
  };
  std::string trigger;
  for (const auto& [held, word] : words) {
    if (modifiers.*held) trigger.append(word).append("+");
  }
  if (name) {
    trigger.append(*name);
  } else {
    trigger.append(lowercased(characters));
  }
  return trigger;
}

std::string normalizeKeyTrigger(std::string_view trigger) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  // With <= a text ending in "+" yields one last empty part, which is dropped; the next start is
  // then past the size and ends the loop.
  while (start <= trigger.size()) {
    const std::size_t plus = std::min(trigger.find('+', start), trigger.size());
    std::string part = lowercased(trimmed(trigger.substr(start, plus - start)));
    if (part == "cmd") part = "super";
    if (part == "opt") part = "alt";
    if (!part.empty()) parts.push_back(std::move(part));
    start = plus + 1;
  }
  // The key is sorted along with the modifiers, so "super+shift+k" becomes "k+shift+super".
  // Repeated parts stay.
  std::ranges::sort(parts);
  std::string joined;
  for (const std::string& part : parts) {
    if (!joined.empty()) joined += '+';
    joined += part;
  }
  return joined;
}

}  // namespace vorlix
