#pragma once

// How a glyph is fitted into its cell: scaled by a size mode against a group
// box (the glyph's box grown by its relative size and offset, so that the
// glyphs of one icon set scale alike), then aligned with paddings given as
// fractions of the cell.

#include <cstdint>
#include <optional>

#include "font/Metrics.h"

namespace nimbrel::font {

struct Constraint {
  enum class Size : std::uint8_t { none, fit, cover, cover_one_cell, stretch };
  // start is the bottom (vertical) or the left (horizontal), end the top or
  // the right.
  enum class Align : std::uint8_t { none, start, end, center, center_first_cell };
  enum class Height : std::uint8_t { cell, icon };

  struct Box {
    double width = 0;
    double height = 0;
    // The left edge from the cell's left, the bottom edge from the cell's
    // bottom.
    double x = 0;
    double y = 0;
    friend bool operator==(const Box&, const Box&) = default;
  };

  // Fractions of the cell height (top, bottom) or width (left, right); a
  // negative one lets the glyph overhang.
  double pad_top = 0;
  double pad_left = 0;
  double pad_right = 0;
  double pad_bottom = 0;
  double relative_width = 1;
  double relative_height = 1;
  double relative_x = 0;
  double relative_y = 0;
  // Of width over height of the scaled group box.
  std::optional<double> max_aspect;
  Size size = Size::none;
  Align align_vertical = Align::none;
  Align align_horizontal = Align::none;
  std::uint8_t max_constraint_width = 2;
  Height height = Height::cell;

  friend bool operator==(const Constraint&, const Constraint&) = default;

  // Colour glyphs are emoji: as large as two cells hold them, centred.
  static Constraint emoji() noexcept {
    Constraint constraint;
    constraint.pad_left = constraint.pad_right = 0.025;
    constraint.size = Size::cover;
    constraint.align_vertical = constraint.align_horizontal = Align::center;
    constraint.max_constraint_width = 2;
    return constraint;
  }

  bool doesAnything() const noexcept {
    return size != Size::none || align_vertical != Align::none || align_horizontal != Align::none;
  }

  // The glyph box scaled and placed in `constraint_width` cells (at most the
  // constraint's own maximum).
  Box constrain(Box glyph, const Metrics& metrics, std::uint8_t constraint_width) const noexcept;
};

// What a glyph is drawn with besides its face and index.
struct RenderOptions {
  Metrics metrics;
  // The cells the glyph may span, 1 or 2.
  std::optional<std::uint8_t> cell_width;
  Constraint constraint;
  // How many cells (0 to 3) the constraint may use.
  std::uint8_t constraint_width = 1;
  bool thicken = false;
  std::uint8_t thicken_strength = 255;
};

}  // namespace nimbrel::font
