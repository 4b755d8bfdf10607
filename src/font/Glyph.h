#pragma once

// A rendered glyph: its size, where it sits against the cell's origin, and
// where its pixels are in its atlas.

#include <cstdint>

namespace nimbrel::font {

struct Glyph {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::int32_t offset_x = 0;
  std::int32_t offset_y = 0;
  std::uint32_t atlas_x = 0;
  std::uint32_t atlas_y = 0;
  friend bool operator==(const Glyph&, const Glyph&) = default;
};

}  // namespace nimbrel::font
