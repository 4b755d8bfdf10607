#pragma once

// What the key handling asks of a key and of a binding: whether the key is a
// modifier key, whether it changes the pointer's shape, and the actions and
// flags a binding runs with.

#include <span>
#include <variant>

#include "input/Key.h"
#include "input/Set.h"

namespace nimbrel::surface {

// Shift, control, alt and super of either side; caps lock is none.
constexpr bool isModifierKey(input::Key key) noexcept {
  using enum input::Key;
  switch (key) {
    case alt_left: case alt_right: case control_left: case control_right:
    case meta_left: case meta_right: case shift_left: case shift_right:
      return true;
    default:
      return false;
  }
}

// The modifier keys that change the pointer's shape: control does not.
constexpr bool isPointerShapeKey(input::Key key) noexcept {
  return isModifierKey(key) && key != input::Key::control_left && key != input::Key::control_right;
}

// A leaf's one action or a chain's actions in order; none for a leader.
inline std::span<const input::Binding::Action> actionsOf(const input::Binding::Set::Value& value) noexcept {
  if (const auto* leaf = std::get_if<input::Binding::Set::Leaf>(&value)) return {&leaf->action, 1};
  if (const auto* chained = std::get_if<input::Binding::Set::LeafChained>(&value)) return chained->list();
  return {};
}

// A leaf's or a chain's flags; the defaults for a leader.
inline input::Binding::Flags flagsOf(const input::Binding::Set::Value& value) noexcept {
  if (const auto* leaf = std::get_if<input::Binding::Set::Leaf>(&value)) return leaf->flags;
  if (const auto* chained = std::get_if<input::Binding::Set::LeafChained>(&value)) return chained->flags;
  return {};
}

}  // namespace nimbrel::surface
