/*
 * Recognises modifier keys by keycode in a fixed table and computes the modifier state a press or
 * release leaves. modifierKeyChange builds on modifierKeyOf, so both treat the same keys as
 * modifiers.
 */
#include "bridge/ModifierKeys.h"

#include <algorithm>
#include <array>

namespace vorlix::Input {
namespace {

constexpr std::array<ModifierKey, 9> modifierKeys{{
    {50, Key::shiftLeft, Mods::shift},
    {62, Key::shiftRight, Mods::shift},
    {37, Key::controlLeft, Mods::ctrl},
    {105, Key::controlRight, Mods::ctrl},
    {64, Key::altLeft, Mods::alt},
    {108, Key::altRight, Mods::alt},
    {133, Key::metaLeft, Mods::super},
    {134, Key::metaRight, Mods::super},
    {66, Key::capsLock, Mods::caps},
}};

}  // namespace

std::optional<ModifierKey> modifierKeyOf(std::uint32_t keycode) {
  const auto found = std::ranges::find(modifierKeys, keycode, &ModifierKey::keycode);
  if (found == modifierKeys.end()) return std::nullopt;
  return *found;
}

std::optional<ModifierKeyChange> modifierKeyChange(std::uint32_t keycode, bool pressed, Mods before) {
  const std::optional<ModifierKey> modifier = modifierKeyOf(keycode);
  if (!modifier) return std::nullopt;
  const bool locks = modifier->bit == Mods::caps;
  // The toggle happens on the press; acting on the release too would undo it within one tap.
  if (locks && !pressed) return std::nullopt;
  // For caps lock the action follows the new state, not the finger: the first press reports press,
  // the next one release.
  const bool setAfter = locks ? !before.contains(Mods::caps) : pressed;
  // Only this key's bit changes: with shift and ctrl before, releasing keycode 50 leaves ctrl.
  const Mods after{setAfter ? before.rawValue | modifier->bit : before.rawValue & ~modifier->bit};
  return ModifierKeyChange{modifier->key, setAfter ? Action::press : Action::release, after};
}

}  // namespace vorlix::Input
