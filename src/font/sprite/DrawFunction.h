#pragma once

// Which drawing routine of the sprite face draws a value: the glyphs drawn at
// the exact cell size instead of taken from a font (box drawing, blocks,
// Powerline separators, legacy computing mosaics) and the decoration and
// cursor sprites the renderer asks for by number.

#include <cstdint>
#include <optional>

namespace nimbrel::font::sprite {

// The decoration and cursor sprites, above every code point.
enum class Sprite : std::uint32_t {
  underline = 0x200000,
  underline_double,
  underline_dotted,
  underline_dashed,
  underline_curly,
  strikethrough,
  overline,
  cursor_rect,
  cursor_hollow_rect,
  cursor_bar,
  cursor_underline,
};

// One identity per routine. A routine serves a whole range of code points
// unless its name gives one; the sprite face maps identities to routines.
enum class DrawFunction : std::uint8_t {
  // Sprite values, in their order.
  underline,
  underline_double,
  underline_dotted,
  underline_dashed,
  underline_curly,
  strikethrough,
  overline,
  cursor_rect,
  cursor_hollow_rect,
  cursor_bar,
  cursor_underline,

  box_drawing,                    // U+2500-U+257F
  block_elements,                 // U+2580-U+259F
  filled_triangles,               // U+25E2-U+25E5
  outlined_triangles,             // U+25F8-U+25FA
  outlined_lower_right_triangle,  // U+25FF
  braille,                        // U+2800-U+28FF

  // Powerline separators, one per code point but for two pairs.
  powerline_e0b0,
  powerline_e0b1,
  powerline_e0b2,
  powerline_e0b3,
  powerline_e0b4,
  powerline_e0b5,
  powerline_e0b6,
  powerline_e0b7,
  powerline_e0b8,
  powerline_e0b9_e0bf,
  powerline_e0ba,
  powerline_e0bb_e0bd,
  powerline_e0bc,
  powerline_e0be,
  powerline_e0d2,
  powerline_e0d4,

  branch_drawing,                   // U+F5D0-U+F60D
  horizontal_line_with_edge_bars,   // U+1CC1B-U+1CC1E
  separated_quadrants,              // U+1CC21-U+1CC2F
  large_circle_pieces,              // U+1CC30-U+1CC3F
  octants,                          // U+1CD00-U+1CDE5
  legacy_1ce00,                     // half circles
  legacy_1ce01,
  legacy_1ce0b,                     // half ellipses
  legacy_1ce0c,
  vertical_line_with_edge_bar,      // U+1CE16-U+1CE19
  separated_sextants,               // U+1CE51-U+1CE8F
  sixteenth_blocks,                 // U+1CE90-U+1CEAF
  sextants,                         // U+1FB00-U+1FB3B
  smooth_mosaics,                   // U+1FB3C-U+1FB67
  triangular_quarter_blocks,        // U+1FB68-U+1FB6F
  vertical_eighth_blocks,           // U+1FB70-U+1FB75
  horizontal_eighth_blocks,         // U+1FB76-U+1FB7B
  eighth_frames_and_shades,         // U+1FB7C-U+1FB97
  legacy_1fb98,                     // diagonal hatch fills
  legacy_1fb99,
  triangular_half_blocks,           // U+1FB9A-U+1FB9F
  edge_midpoint_diagonals,          // U+1FBA0-U+1FBAE
  legacy_1fbaf,                     // box line with a vertical stroke
  legacy_1fbbd,                     // negative diagonal cross and diamonds
  legacy_1fbbe,
  legacy_1fbbf,
  legacy_1fbce,                     // left two-thirds block
  legacy_1fbcf,                     // left one-third block
  corner_diagonals,                 // U+1FBD0-U+1FBDF
  justified_circles,                // U+1FBE0-U+1FBEF
};

// The routine that draws `value`, a code point or a Sprite; nothing when the
// value is not a sprite, values past the last Sprite included.
[[nodiscard]] std::optional<DrawFunction> drawFunction(std::uint32_t value) noexcept;

}  // namespace nimbrel::font::sprite
