#pragma once

// What the metrics read of the 'post' table: the underline.

#include <cstdint>
#include <span>

#include "base/Error.h"
#include "font/opentype/BigEndian.h"

namespace nimbrel::font::opentype {

struct Post {
  std::int16_t underlinePosition;  // of the top of the underline
  std::int16_t underlineThickness;

  // EndOfStream for fewer than the header's 32 bytes.
  [[nodiscard]] static Result<Post> init(std::span<const std::byte> bytes) noexcept {
    if (bytes.size() < 32) return fail(Error::EndOfStream);
    return Post{.underlinePosition = readI16(bytes, 8), .underlineThickness = readI16(bytes, 10)};
  }
};

}  // namespace nimbrel::font::opentype
