/*
 * Swaps one held modifier key for another, telling left from right by the side bit: set means
 * right, clear means left.
 */
#include "surface/KeyRemap.h"

#include "input/KeyEvent.h"

namespace nimbrel::surface {

namespace {

// A modifier's side bit sits six bits above the modifier's own.
constexpr int side_shift = 6;

// Sides are compared only for the modifiers the source names, so other held keys do not matter.
bool heldOnItsSide(input::Mods mods, input::Mods source) noexcept {
  const std::uint16_t modifiers = input::bindingMods(source).bits;
  const std::uint16_t sides = std::uint16_t(modifiers << side_shift);
  return (mods.bits & modifiers) == modifiers && (mods.bits & sides) == (source.bits & sides);
}

}  // namespace

input::Mods KeyRemap::apply(input::Mods mods) const noexcept {
  const std::uint16_t held = input::bindingMods(mods).bits;
  // For a modifier of value 1 the side bit is 64: 65 gives right 1 and left 0, 1 alone gives left
  // 1.
  const std::uint16_t right = (mods.bits >> side_shift) & held;
  const std::uint16_t left = held & std::uint16_t(~right);
  if ((left & left_mapped) == 0 && (right & right_mapped) == 0) return mods;
  for (const config::KeyRemapSet::Mapping& mapping : mappings) {
    if (heldOnItsSide(mods, mapping.source)) {
      return input::Mods{std::uint16_t((mods.bits & ~mapping.source.bits) | mapping.target.bits)};
    }
  }
  return mods;
}

}  // namespace nimbrel::surface
