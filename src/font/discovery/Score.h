#pragma once

// How well a face answers a request, as one number: a larger score is a
// better match. From the most significant bit down, each criterion
// outweighs all below it.

#include <cstdint>

#include "config/FontDescriptor.h"
#include "platform/fonts/FontCatalog.h"
#include "platform/fonts/FontFacts.h"
#include "platform/fonts/FontPattern.h"

namespace nimbrel::font::discovery {

struct Score {
  // The request names a code point and the face has it.
  bool has_codepoint = false;
  // The face is monospace, whatever the request asked.
  bool monospace = false;
  // The face's style name is the expected one, ASCII case aside.
  bool style_exact = false;
  bool italic_match = false;
  bool bold_match = false;
  // 255 less the bytes of the style name that the expected words leave unexplained.
  std::uint8_t style_closeness = 0;
  // At most 65535.
  std::uint16_t glyph_count = 0;

  // Bits 28 to 24 the flags in the order above, 23 to 16 the closeness,
  // 15 to 0 the glyph count.
  std::uint32_t packed() const noexcept;

  friend bool operator==(const Score&, const Score&) = default;
};

// The score of a face of these facts for the request; `has_codepoint` tells
// whether the face has the request's code point. A 'head' or 'OS/2' table
// that does not parse is logged and left out.
Score score(const Descriptor& descriptor, const platform::fonts::FontFacts& facts, bool has_codepoint) noexcept;

// The score of a pattern's face, its facts from the catalog's cache; 0 when
// they cannot be had (the face does not open).
Score score(platform::fonts::FontCatalog& catalog, const Descriptor& descriptor,
            const platform::fonts::FontPattern& pattern) noexcept;

}  // namespace nimbrel::font::discovery
