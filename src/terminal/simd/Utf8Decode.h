#pragma once

// Bulk UTF-8 decoding of terminal output: the fast path of the VT streams
// between escape sequences.

#include <cstddef>
#include <cstdint>
#include <span>

#include "terminal/simd/Isa.h"

namespace nimbrel::terminal::simd {

struct DecodedUtf8 {
  std::size_t consumed;  // input bytes used
  std::size_t count;     // code points written
};

// Decodes `input` into code points up to its first ESC (0x1B); when there is
// none, up to the end, holding back a valid but unfinished sequence at the end
// for the caller's byte-at-a-time decoder. Each ill-formed sequence becomes
// one U+FFFD per maximal ill-formed subpart; C0 controls decode like any code
// point. `output` must hold at least as many entries as `input` has bytes;
// entries past `count` may be overwritten.
DecodedUtf8 decodeUtf8UntilEsc(std::span<const std::uint8_t> input, std::span<char32_t> output);

// The same with the variant of one instruction set; `isa` must be supported.
DecodedUtf8 decodeUtf8UntilEsc(Isa isa, std::span<const std::uint8_t> input, std::span<char32_t> output);

}  // namespace nimbrel::terminal::simd
