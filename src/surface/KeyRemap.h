#pragma once

// The key-remap setting as a key event meets it: the modifier keys that act
// as other modifier keys, in the order they are tried, and per modifier
// whether its left or its right key is remapped at all.

#include <cstdint>
#include <span>

#include "config/KeyRemapSet.h"
#include "input/Mods.h"

namespace nimbrel::surface {

struct KeyRemap {
  std::span<const config::KeyRemapSet::Mapping> mappings;
  std::uint8_t left_mapped = 0;
  std::uint8_t right_mapped = 0;

  // The modifiers with the first mapping whose key is held, on its side,
  // replaced by its target; unchanged when no held key is remapped. One
  // mapping at most, and never one on the result of another.
  [[nodiscard]] input::Mods apply(input::Mods mods) const noexcept;
};

}  // namespace nimbrel::surface
