#pragma once

// A key with its modifiers, as menus, the command palette, the keybinding
// settings and the surface's key-sequence help show it:
//
//   KeyboardShortcut{KeyEquivalent("k"), {.shift = true, .command = true}}.symbolString() == "⇧⌘K"
//
// A named key is a key equivalent whose character is that of the platform
// the shortcuts come from (return is "\r", the up arrow U+F700), so two key
// equivalents are the same key exactly when their characters are equal.

#include <string>
#include <vector>

#include "base/KeyModifiers.h"

namespace vorlix {

class KeyEquivalent {
 public:
  // One character, as UTF-8.
  explicit KeyEquivalent(std::string character) : character_(std::move(character)) {}

  static KeyEquivalent returnKey();
  static KeyEquivalent escape();
  // Backspace.
  static KeyEquivalent deleteKey();
  static KeyEquivalent forwardDelete();
  static KeyEquivalent space();
  static KeyEquivalent tab();
  static KeyEquivalent upArrow();
  static KeyEquivalent downArrow();
  static KeyEquivalent leftArrow();
  static KeyEquivalent rightArrow();
  static KeyEquivalent pageUp();
  static KeyEquivalent pageDown();
  static KeyEquivalent home();
  static KeyEquivalent end();

  const std::string& character() const { return character_; }

  friend bool operator==(const KeyEquivalent&, const KeyEquivalent&) = default;

 private:
  std::string character_;
};

struct KeyboardShortcut {
  KeyEquivalent key;
  KeyModifiers modifiers = {};

  // One glyph per shown modifier, in the order control, option, shift,
  // command, then the key's glyph: a named key's symbol, any other key its
  // character upper-cased.
  std::vector<std::string> symbolParts() const;
  // The parts joined; also the shortcut's description.
  std::string symbolString() const;

  friend bool operator==(const KeyboardShortcut&, const KeyboardShortcut&) = default;
};

}  // namespace vorlix
