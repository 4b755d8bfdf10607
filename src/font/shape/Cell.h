#pragma once

#include <cstdint>

namespace nimbrel::font::shape {

// One glyph of a shaped run, placed in a cell of the row.
struct Cell {
  // The glyph in the run's face; for a face the font system draws itself,
  // the code point.
  std::uint32_t glyph_index = 0;
  // The cell's column, counted from the run's first.
  std::uint16_t x = 0;
  // Pixels from the cell's left edge and from the baseline, upwards.
  std::int16_t x_offset = 0;
  std::int16_t y_offset = 0;

  friend bool operator==(const Cell&, const Cell&) = default;
};

}  // namespace nimbrel::font::shape
