#pragma once

// The text of a key press as the terminal surface sends it to the core.

#include <optional>
#include <string>

namespace vorlix {

// What a key produces under the modifiers held, and under the same
// modifiers without control (the keymap's texts, UTF-8; empty for none).
struct KeyTexts {
  std::string text;
  std::string textWithoutControl;

  friend bool operator==(const KeyTexts&, const KeyTexts&) = default;
};

// Nothing for no text or a function key's private-use character; for a
// lone control character the text without control (nothing when that is
// empty); else the text as it is.
std::optional<std::string> surfaceCharacters(const KeyTexts& texts);

}  // namespace vorlix
