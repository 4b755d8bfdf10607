#pragma once

// The modifier state of a key press: which modifiers are held, the lock keys,
// and on which side each modifier was pressed.

#include <cstdint>

namespace nimbrel::input {

struct Mods {
  // The one-bit side of a modifier; it means something only together with the
  // modifier's own bit.
  enum class Side : std::uint8_t { left, right };

  enum Bit : std::uint16_t {
    shift = 1 << 0,
    ctrl = 1 << 1,
    alt = 1 << 2,
    super = 1 << 3,
    caps_lock = 1 << 4,
    num_lock = 1 << 5,
    shift_side = 1 << 6,
    ctrl_side = 1 << 7,
    alt_side = 1 << 8,
    super_side = 1 << 9,
  };

  // Bits 10 to 15 are always zero.
  std::uint16_t bits = 0;

  constexpr bool has(Bit bit) const noexcept { return (bits & bit) != 0; }
  constexpr void set(Bit bit) noexcept { bits |= bit; }

  friend constexpr bool operator==(Mods, Mods) = default;
};

}  // namespace nimbrel::input
