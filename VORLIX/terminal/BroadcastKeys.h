#pragma once

// What broadcast input makes of a key press: the pinned tab its shortcut
// focuses, and what the press types into the other panes of the window.
//
//   pinnedTabShortcut({.modifiers = {.option = true, .shift = true}, .unshiftedCodepoint = U'3'})  // 2
//   mirroredTyping({.keycode = 46, .text = "l"})  // TypedText{"l"}

#include <cstddef>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/KeyDownEvent.h"
#include "bridge/Input.h"

namespace vorlix {

// The 0-based position in the pinned-tab list that Alt+Shift or
// Super+Shift with a digit 1 to 9 focuses; none for any other press.
std::optional<std::size_t> pinnedTabShortcut(const KeyDownEvent& event);

// Printable text, typed as the core types a paste.
struct TypedText {
  std::string utf8;

  friend bool operator==(const TypedText&, const TypedText&) = default;
};

// Key events, in order. `unlessBinding`: a pane that would take the first
// as one of its bindings gets none of them, so that a shortcut acts only
// in the pane it was typed in.
struct TypedKeys {
  std::vector<Input::KeyEvent> events;
  bool unlessBinding = false;

  friend bool operator==(const TypedKeys&, const TypedKeys&) = default;
};

// Nothing (a modifier key's own press), text, or keys.
using MirroredTyping = std::variant<std::monostate, TypedText, TypedKeys>;

// Return and keypad Enter as a plain Return pressed and released; text
// without control characters and without Control, Alt or Super held as
// text, since the core's text path would turn control characters into
// spaces; every other key as the same key pressed.
MirroredTyping mirroredTyping(const KeyDownEvent& event);

}  // namespace vorlix
