#pragma once

// What the metrics read of the 'head' table (or of 'bhed', its twin in
// bitmap-only fonts).

#include <cstdint>
#include <span>

#include "base/Error.h"
#include "font/opentype/BigEndian.h"

namespace nimbrel::font::opentype {

struct Head {
  std::uint16_t unitsPerEm;

  // EndOfStream for fewer than the table's 54 bytes.
  [[nodiscard]] static Result<Head> init(std::span<const std::byte> bytes) noexcept {
    if (bytes.size() < 54) return fail(Error::EndOfStream);
    return Head{.unitsPerEm = readU16(bytes, 18)};
  }
};

}  // namespace nimbrel::font::opentype
