#pragma once

// The values in which the application speaks to the core about keyboard and
// mouse input: key actions, modifier sets, mouse buttons and states, scroll
// momentum, binding flags and a whole key event, with their raw names and
// their conversions to the core's C values. The physical keys are in
// bridge/InputKeys.h.

#include <nimbrel/nimbrel.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/KeyModifiers.h"

namespace vorlix::Input {

enum class Action : std::int32_t { release = 0, press = 1, repeat = 2 };
enum class MouseState : std::int32_t { release = 0, press = 1 };
enum class MouseButton : std::int32_t { unknown, left, right, middle, four, five, six, seven, eight, nine, ten, eleven };
enum class Momentum : std::uint8_t { none, began, stationary, changed, ended, cancelled, mayBegin };

// The core's modifier bits, unchanged. A right-hand bit says which of the
// two keys of its modifier is held.
struct Mods {
  std::uint32_t rawValue = 0;

  static constexpr std::uint32_t shift = 1 << 0;
  static constexpr std::uint32_t ctrl = 1 << 1;
  static constexpr std::uint32_t alt = 1 << 2;
  static constexpr std::uint32_t super = 1 << 3;
  static constexpr std::uint32_t caps = 1 << 4;
  static constexpr std::uint32_t num = 1 << 5;
  static constexpr std::uint32_t shiftRight = 1 << 6;
  static constexpr std::uint32_t ctrlRight = 1 << 7;
  static constexpr std::uint32_t altRight = 1 << 8;
  static constexpr std::uint32_t superRight = 1 << 9;

  bool contains(std::uint32_t bits) const { return (rawValue & bits) == bits; }

  friend bool operator==(const Mods&, const Mods&) = default;
};

// The flags of the binding a key matches, as the core reports them.
struct BindingFlags {
  std::uint32_t rawValue = 0;

  static constexpr std::uint32_t consumed = 1 << 0;
  static constexpr std::uint32_t all = 1 << 1;
  static constexpr std::uint32_t global = 1 << 2;
  static constexpr std::uint32_t performable = 1 << 3;

  bool contains(std::uint32_t bits) const { return (rawValue & bits) == bits; }

  friend bool operator==(const BindingFlags&, const BindingFlags&) = default;
};

struct KeyEvent {
  Action action = Action::press;
  // The physical key as its XKB keycode (evdev code + 8), which the window
  // system delivers and the core reads; 0 for a key without one. keyCode()
  // of bridge/InputKeys.h gives a key's.
  std::uint32_t keycode = 0;
  std::optional<std::string> text = {};
  bool composing = false;
  Mods mods = {};
  Mods consumedMods = {};
  std::uint32_t unshiftedCodepoint = 0;

  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

// The raw names ("press", "left") and the names shown to people ("Press").
std::string_view rawName(Action action);
std::string_view rawName(MouseState state);
std::string_view rawName(MouseButton button);
std::string_view displayName(Action action);
std::string_view displayName(MouseState state);
std::string_view displayName(Momentum momentum);
// Unknown, left, right and middle have names; the others none.
std::optional<std::string_view> displayName(MouseButton button);

// Exact, case-sensitive matches of the raw names.
std::optional<Action> actionNamed(std::string_view raw);
std::optional<MouseState> mouseStateNamed(std::string_view raw);
std::optional<MouseButton> mouseButtonNamed(std::string_view raw);
// The momentum at that position; none past the last.
std::optional<Momentum> momentumFromRaw(std::uint8_t raw);

nimbrel_input_action_e toCore(Action action);
nimbrel_input_mouse_state_e toCore(MouseState state);
nimbrel_input_mouse_button_e toCore(MouseButton button);
nimbrel_input_mouse_momentum_e toCore(Momentum momentum);
// The record borrows the event's text: it is valid while `event` lives
// unchanged.
nimbrel_input_key_s toCore(const KeyEvent& event);
// A scroll's modifiers: bit 0 for precise deltas, the momentum above it.
nimbrel_input_scroll_mods_t scrollMods(bool precise, Momentum momentum);

// Shift, control, alt and super as a shortcut's modifiers; the other bits
// are dropped.
KeyModifiers keyModifiers(Mods mods);
// A key event's modifiers as the core's bits, caps lock included; the
// keypad and the hands are not told.
Mods modsFromEventFlags(const KeyModifiers& modifiers);

}  // namespace vorlix::Input
