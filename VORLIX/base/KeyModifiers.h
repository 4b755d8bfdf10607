#pragma once

// The modifier keys held with a key: the four a shortcut shows, and others
// that it carries without showing them.

namespace vorlix {

struct KeyModifiers {
  bool control = false;
  // Alt.
  bool option = false;
  bool shift = false;
  // Super.
  bool command = false;
  bool capsLock = false;
  // The key is on the numeric keypad.
  bool numericPad = false;

  friend bool operator==(const KeyModifiers&, const KeyModifiers&) = default;
};

}  // namespace vorlix
