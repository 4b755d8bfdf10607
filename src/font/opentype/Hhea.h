#pragma once

// What the metrics read of the 'hhea' table: the line's extent.

#include <cstdint>
#include <span>

#include "base/Error.h"
#include "font/opentype/BigEndian.h"

namespace nimbrel::font::opentype {

struct Hhea {
  std::int16_t ascender;
  std::int16_t descender;  // negative below the baseline
  std::int16_t lineGap;

  // EndOfStream for fewer than the table's 36 bytes.
  [[nodiscard]] static Result<Hhea> init(std::span<const std::byte> bytes) noexcept {
    if (bytes.size() < 36) return fail(Error::EndOfStream);
    return Hhea{.ascender = readI16(bytes, 4), .descender = readI16(bytes, 6), .lineGap = readI16(bytes, 8)};
  }
};

}  // namespace nimbrel::font::opentype
