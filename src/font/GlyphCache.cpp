/*
 * Hashes a GlyphKey for the GlyphCache by laying its fields out as ten bytes for Wyhash.
 */
#include "font/GlyphCache.h"

#include <array>

#include "base/Wyhash.h"

namespace nimbrel::font {

std::uint64_t GlyphKeyHash::operator()(const GlyphKey& key) const noexcept {
  const std::uint16_t index = key.index.packed();
  // Fields are written out singly, low byte first, so no padding is hashed.
  const std::array<std::uint8_t, 10> bytes = {
      std::uint8_t(index),         std::uint8_t(index >> 8),       std::uint8_t(key.glyph),
      std::uint8_t(key.glyph >> 8), std::uint8_t(key.glyph >> 16), std::uint8_t(key.glyph >> 24),
      key.cell_width,              std::uint8_t(key.thicken),      key.thicken_strength,
      key.constraint_width};
  return Wyhash::hash(bytes, 0);
}

}  // namespace nimbrel::font
