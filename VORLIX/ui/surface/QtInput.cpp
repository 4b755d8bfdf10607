/*
 * Translates Qt's modifiers, mouse buttons and scroll phases into the core's input values.
 * Modifiers and buttons are plain table lookups without state. The scroll tracker remembers one
 * flag between calls, so it has to see the phases of a run in order.
 */
#include "ui/surface/QtInput.h"

#include <array>
#include <utility>

namespace vorlix::ui {

namespace {

constexpr std::array<std::pair<Qt::KeyboardModifier, std::uint32_t>, 4> heldModifiers = {{
    {Qt::ShiftModifier, Input::Mods::shift},
    {Qt::ControlModifier, Input::Mods::ctrl},
    {Qt::AltModifier, Input::Mods::alt},
    {Qt::MetaModifier, Input::Mods::super},
}};

constexpr std::uint32_t rightHandBits =
    Input::Mods::shiftRight | Input::Mods::ctrlRight | Input::Mods::altRight | Input::Mods::superRight;

constexpr std::array<std::pair<Qt::MouseButton, Input::MouseButton>, 7> mouseButtons = {{
    {Qt::LeftButton, Input::MouseButton::left},
    {Qt::RightButton, Input::MouseButton::right},
    {Qt::MiddleButton, Input::MouseButton::middle},
    {Qt::BackButton, Input::MouseButton::eight},
    {Qt::ForwardButton, Input::MouseButton::nine},
    {Qt::ExtraButton3, Input::MouseButton::ten},
    {Qt::ExtraButton4, Input::MouseButton::eleven},
}};

}  // namespace

Input::Mods modsFromQt(Qt::KeyboardModifiers modifiers, bool capsLocked, Input::Mods sides) {
  // Only right-hand bits pass the mask; a plain shift or caps bit in sides is dropped. Right shift
  // (64) with Shift held (1) gives 65.
  Input::Mods mods{sides.rawValue & rightHandBits};
  for (const auto& [qt, bit] : heldModifiers) {
    if (modifiers.testFlag(qt)) mods.rawValue |= bit;
  }
  if (capsLocked) mods.rawValue |= Input::Mods::caps;
  return mods;
}

Input::MouseButton mouseButtonFromQt(Qt::MouseButton button) {
  for (const auto& [qt, mapped] : mouseButtons) {
    if (button == qt) return mapped;
  }
  // Buttons outside the table, NoButton among them, end up here.
  return Input::MouseButton::unknown;
}

Input::Momentum ScrollMomentumTracker::next(Qt::ScrollPhase phase) {
  switch (phase) {
    case Qt::ScrollMomentum:
      coasting_ = true;
      return Input::Momentum::changed;
    case Qt::ScrollEnd:
      // Reads and clears the flag in one step, so a second end in a row gives none.
      return std::exchange(coasting_, false) ? Input::Momentum::ended : Input::Momentum::none;
    default:
      // A new run may begin without an end of the last; a flag left set would make its end look
      // like the end of momentum.
      coasting_ = false;
      return Input::Momentum::none;
  }
}

}  // namespace vorlix::ui
