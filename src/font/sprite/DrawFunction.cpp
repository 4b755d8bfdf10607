/*
 * Maps a code point or sprite number to the routine that draws it, or to nothing. The entry point
 * converts sprite numbers by their offset and sends everything else to one of three lookups by
 * block: the basic plane and the two legacy computing blocks. Those test ranges with masks or a
 * single comparison, and one run with gaps goes through a table built at compile time. No state is
 * kept, so a result depends on the value alone.
 */
#include "font/sprite/DrawFunction.h"

#include <array>

namespace nimbrel::font::sprite {

namespace {

using enum DrawFunction;

// The sprite enum and the start of DrawFunction must list the same entries in the same order,
// because drawFunction converts by offset. This holds the two ends equally far apart.
static_assert(std::uint32_t(Sprite::cursor_underline) - std::uint32_t(Sprite::underline) ==
              std::uint8_t(cursor_underline) - std::uint8_t(underline));

// One unsigned comparison: `first` <= `value` <= `last`.
constexpr bool within(std::uint32_t value, std::uint32_t first, std::uint32_t last) {
  // A value below `first` wraps to a large number and fails: 0x25E1 - 0x25E2 is 0xFFFFFFFF, far
  // above 3. It needs `first` <= `last`.
  return value - first <= last - first;
}

// U+E0B0 to U+E0D4, of which U+E0C0 to U+E0D1 and U+E0D3 are no sprites.
constexpr std::uint32_t powerline_first = 0xE0B0;
// One slot per code point, 37 in all. The first 16 are filled in order from U+E0B0, so the
// position in the list is the offset; slots left unset stay empty and mean no sprite.
constexpr auto powerline = [] {
  std::array<std::optional<DrawFunction>, 0xE0D4 - powerline_first + 1> table{};
  const DrawFunction separators[] = {
      powerline_e0b0, powerline_e0b1,      powerline_e0b2, powerline_e0b3,      powerline_e0b4, powerline_e0b5,
      powerline_e0b6, powerline_e0b7,      powerline_e0b8, powerline_e0b9_e0bf, powerline_e0ba, powerline_e0bb_e0bd,
      powerline_e0bc, powerline_e0bb_e0bd, powerline_e0be, powerline_e0b9_e0bf,
  };
  for (std::size_t i = 0; i < std::size(separators); ++i) table[i] = separators[i];
  table[0xE0D2 - powerline_first] = powerline_e0d2;
  table[0xE0D4 - powerline_first] = powerline_e0d4;
  return table;
}();

std::optional<DrawFunction> basicPlane(std::uint32_t c) {
  // Masks serve ranges whose size is a power of two and which start at a multiple of it: clearing
  // the low seven bits leaves 0x2500 for U+2500 to U+257F. Other ranges need `within`.
  if ((c & ~0x7Fu) == 0x2500) return box_drawing;
  if ((c & ~0x1Fu) == 0x2580) return block_elements;
  if (within(c, 0x25E2, 0x25E5)) return filled_triangles;
  if (within(c, 0x25F8, 0x25FA)) return outlined_triangles;
  if (c == 0x25FF) return outlined_lower_right_triangle;
  if ((c & ~0xFFu) == 0x2800) return braille;
  if (within(c, powerline_first, 0xE0D4)) return powerline[c - powerline_first];
  if (within(c, 0xF5D0, 0xF60D)) return branch_drawing;
  return std::nullopt;
}

// Symbols for Legacy Computing Supplement, U+1CC00 to U+1CEBF.
std::optional<DrawFunction> legacySupplement(std::uint32_t c) {
  if (within(c, 0x1CC1B, 0x1CC1E)) return horizontal_line_with_edge_bars;
  if (within(c, 0x1CC21, 0x1CC2F)) return separated_quadrants;
  if ((c & ~0xFu) == 0x1CC30) return large_circle_pieces;
  if (within(c, 0x1CD00, 0x1CDE5)) return octants;
  if (within(c, 0x1CE16, 0x1CE19)) return vertical_line_with_edge_bar;
  if (within(c, 0x1CE51, 0x1CE8F)) return separated_sextants;
  if (within(c, 0x1CE90, 0x1CEAF)) return sixteenth_blocks;
  switch (c) {
    case 0x1CE00:
      return legacy_1ce00;
    case 0x1CE01:
      return legacy_1ce01;
    case 0x1CE0B:
      return legacy_1ce0b;
    case 0x1CE0C:
      return legacy_1ce0c;
    default:
      return std::nullopt;
  }
}

// Symbols for Legacy Computing, U+1FB00 to U+1FBFF.
std::optional<DrawFunction> legacy(std::uint32_t c) {
  // Up to U+1FB97 the ranges follow each other without gaps, so an upper bound is enough as long
  // as the tests stay in ascending order: U+1FB70 fails the first three and stops at the fourth.
  // The caller must already have excluded values below U+1FB00, which would count as sextants
  // here.
  if (c <= 0x1FB3B) return sextants;
  if (c <= 0x1FB67) return smooth_mosaics;
  if (c <= 0x1FB6F) return triangular_quarter_blocks;
  if (c <= 0x1FB75) return vertical_eighth_blocks;
  if (c <= 0x1FB7B) return horizontal_eighth_blocks;
  if (c <= 0x1FB97) return eighth_frames_and_shades;
  if (within(c, 0x1FB9A, 0x1FB9F)) return triangular_half_blocks;
  if (within(c, 0x1FBA0, 0x1FBAE)) return edge_midpoint_diagonals;
  if ((c & ~0xFu) == 0x1FBD0) return corner_diagonals;
  if ((c & ~0xFu) == 0x1FBE0) return justified_circles;
  switch (c) {
    case 0x1FB98:
      return legacy_1fb98;
    case 0x1FB99:
      return legacy_1fb99;
    case 0x1FBAF:
      return legacy_1fbaf;
    case 0x1FBBD:
      return legacy_1fbbd;
    case 0x1FBBE:
      return legacy_1fbbe;
    case 0x1FBBF:
      return legacy_1fbbf;
    case 0x1FBCE:
      return legacy_1fbce;
    case 0x1FBCF:
      return legacy_1fbcf;
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<DrawFunction> drawFunction(std::uint32_t value) noexcept {
  const std::uint32_t first_sprite = std::uint32_t(Sprite::underline);
  if (within(value, first_sprite, std::uint32_t(Sprite::cursor_underline))) {
    // The offset from the first sprite is also the offset from `underline`: 0x200005 is 5 past it
    // and gives `strikethrough`.
    return DrawFunction(std::uint8_t(underline) + (value - first_sprite));
  }
  if (value < 0x10000) return basicPlane(value);
  if (within(value, 0x1CC00, 0x1CEBF)) return legacySupplement(value);
  // The mask keeps all the high bits, so a larger number that merely ends in the same digits does
  // not match.
  if ((value & ~0xFFu) == 0x1FB00) return legacy(value);
  return std::nullopt;
}

}  // namespace nimbrel::font::sprite
