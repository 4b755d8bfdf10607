#pragma once

// The pieces of the UTF-8 decoder that have a variant per instruction set.
// Every variant returns what the scalar one returns.

#include <cstddef>
#include <cstdint>

namespace nimbrel::terminal::simd {

// The byte every kernel looks for.
inline constexpr std::uint8_t esc = 0x1B;

struct Utf8Kernels {
  // The offset of the first ESC, or `length` when there is none.
  std::size_t (*find_esc)(const std::uint8_t* bytes, std::size_t length);
  // Writes the code points of the ASCII bytes that `bytes` starts with and
  // returns how many there are. May write one code point per byte further on
  // too, up to `length`.
  std::size_t (*widen_ascii)(const std::uint8_t* bytes, std::size_t length, char32_t* out);
  // Writes the code points of the well-formed three-byte characters with a
  // lead from E1 to EF that `bytes` starts with and returns how many there
  // are. May write further code points too, up to `length` / 3.
  std::size_t (*widen_three_byte)(const std::uint8_t* bytes, std::size_t length, char32_t* out);
};

extern const Utf8Kernels scalar_utf8_kernels;
#if defined(__x86_64__)
extern const Utf8Kernels sse2_utf8_kernels;
extern const Utf8Kernels avx2_utf8_kernels;
#endif

}  // namespace nimbrel::terminal::simd
