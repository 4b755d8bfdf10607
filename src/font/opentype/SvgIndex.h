#pragma once

// The document index of an 'SVG ' table: which glyphs are drawn from SVG
// documents. Its records (12 bytes each: start glyph, end glyph, document
// offset, document length) stay in the table's bytes, in ascending glyph
// order as the format requires.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "base/Error.h"

namespace nimbrel::font::opentype {

struct SvgIndex {
  static constexpr std::size_t record_size = 12;

  std::span<const std::byte> records;  // count records, inside the table
  std::uint16_t count;
  std::uint16_t first_glyph;  // the first record's start glyph
  std::uint16_t last_glyph;   // the last record's end glyph

  // The index of `table`, read only within it. InvalidSVGTable for a table
  // too short for its version, the index's offset or its record count, and
  // for a version other than 0. Nothing when the index has no records or
  // claims more than the table holds: the font then has no SVG glyphs.
  [[nodiscard]] static Result<std::optional<SvgIndex>> init(std::span<const std::byte> table) noexcept;

  // Whether some record's range holds the glyph.
  bool contains(std::uint16_t glyph) const noexcept;
};

}  // namespace nimbrel::font::opentype
