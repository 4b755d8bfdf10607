#pragma once

// A key with its modifiers, as menus, the command palette, the keybinding
// settings and the surface's key-sequence help show it, in the words a Linux
// desktop writes them:
//
//   KeyboardShortcut{KeyEquivalent("k"), {.control = true, .shift = true}}.symbolString() == "Ctrl+Shift+K"
//
// The modifiers are the keys pressed: `command` is the Super key, which only
// a binding the user writes holds. Shortcuts written for a platform whose
// Command key is the application's come here through linuxShortcut.
//
// A named key is a key equivalent whose character is that of the platform
// the shortcuts come from (return is "\r", the up arrow U+F700), so two key
// equivalents are the same key exactly when their characters are equal.

#include <optional>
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
  // F1 to F35.
  static KeyEquivalent functionKey(int number);

  const std::string& character() const { return character_; }

  friend bool operator==(const KeyEquivalent&, const KeyEquivalent&) = default;

 private:
  std::string character_;
};

struct KeyboardShortcut {
  KeyEquivalent key;
  KeyModifiers modifiers = {};

  // "Ctrl", "Alt", "Shift" and "Super" for the modifiers held, in that
  // order, then the key: a named key's name ("Return", "PgUp", "F11"), any
  // other key its character upper-cased.
  std::vector<std::string> symbolParts() const;
  // The parts joined by "+" ("Ctrl+Alt+Shift+S"); also the shortcut's
  // description.
  std::string symbolString() const;

  friend bool operator==(const KeyboardShortcut&, const KeyboardShortcut&) = default;
};

// The Linux key of a shortcut written for a platform whose Command key is
// the application's, so that the terminal's commands leave Super to the
// desktop and Ctrl alone to the shell: Command is Ctrl+Shift, Command with a
// digit Alt, Command with Control Ctrl+Alt, Command with Shift or Option
// Ctrl+Alt+Shift; Option is Alt. A few keys decide by their own row, as the
// terminal's default bindings do (Command+D splits on Ctrl+Shift+O). None:
// the key has no Linux shortcut, because the shell reads it or another
// command holds its translation. Without Command the keys are kept.
std::optional<KeyboardShortcut> linuxShortcut(const KeyboardShortcut& commandKeyShortcut);

}  // namespace vorlix
