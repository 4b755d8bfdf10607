#pragma once

// The key event the application hands the core, in its own terms: the
// action, the XKB keycode, the modifier sets and the text the key typed.

#include <cstdint>
#include <optional>
#include <string>

namespace vorlix::Input {

enum class Action : std::int32_t { release = 0, press = 1, repeat = 2 };

// The core's modifier bits, unchanged.
struct Mods {
  std::uint32_t rawValue = 0;

  static constexpr std::uint32_t shift = 1 << 0;
  static constexpr std::uint32_t ctrl = 1 << 1;
  static constexpr std::uint32_t alt = 1 << 2;
  static constexpr std::uint32_t super = 1 << 3;
  static constexpr std::uint32_t caps = 1 << 4;

  friend bool operator==(const Mods&, const Mods&) = default;
};

struct KeyEvent {
  Action action = Action::press;
  // The XKB keycode (evdev code + 8); 0 for a key without one.
  std::uint32_t keycode = 0;
  std::optional<std::string> text;
  bool composing = false;
  Mods mods;
  Mods consumedMods;
  std::uint32_t unshiftedCodepoint = 0;

  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

}  // namespace vorlix::Input
