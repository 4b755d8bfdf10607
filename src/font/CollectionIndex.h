#pragma once

// A 16-bit reference to one entry of a font collection: the style list in
// bits 0-2, the position in it in bits 3-15. Values from 0xFFF8 up (position
// 8191) are special and name no face; 0xFFF8 is the sprite face.

#include <cstdint>

#include "font/Style.h"

namespace nimbrel::font {

class CollectionIndex {
 public:
  // Positions 0 to 8189: the most entries one style list holds.
  static constexpr std::uint16_t max_entries = 8190;
  static constexpr std::uint16_t special_start = 0xFFF8;

  constexpr CollectionIndex(Style style, std::uint16_t position) noexcept
      : packed_(std::uint16_t(position << 3 | std::uint16_t(style))) {}
  static constexpr CollectionIndex fromPacked(std::uint16_t packed) noexcept { return CollectionIndex(packed); }
  static constexpr CollectionIndex sprite() noexcept { return CollectionIndex(special_start); }

  constexpr std::uint16_t packed() const noexcept { return packed_; }
  // The list: only the values of Style name one that can hold entries.
  constexpr std::uint8_t list() const noexcept { return packed_ & 7; }
  constexpr std::uint16_t position() const noexcept { return packed_ >> 3; }
  constexpr bool isSpecial() const noexcept { return packed_ >= special_start; }

  friend constexpr bool operator==(CollectionIndex, CollectionIndex) = default;

 private:
  explicit constexpr CollectionIndex(std::uint16_t packed) noexcept : packed_(packed) {}

  std::uint16_t packed_;
};

}  // namespace nimbrel::font
