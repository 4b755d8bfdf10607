#pragma once

// Inflating the zlib-compressed data of a kitty graphics image.

#include <cstddef>
#include <cstdint>
#include <span>

#include "base/Allocator.h"
#include "base/Error.h"
#include "terminal/kitty/ByteBuffer.h"

namespace nimbrel::terminal::kitty::graphics {

// The data of `compressed`, a zlib stream (RFC 1950 around RFC 1951 deflate
// data, a window of up to 32 KiB), in a buffer from `allocator` that never
// holds more than the stream's own bytes. Of at most `limit` bytes: a stream
// that goes on past it fails. Its size unknown, the stream is inflated once
// to learn it and again into a block of exactly that size, so a bomb costs
// time but no memory. A failure is logged ("failed to read decompressed
// data: " and the inflater's message, or "null" when it gives none; scope
// "kitty_gfx") and is DecompressionFailed; OutOfMemory when the output, or
// the inflater's own state, cannot be had.
[[nodiscard]] Result<ByteBuffer> inflate(Allocator& allocator, std::span<const std::uint8_t> compressed,
                                         std::size_t limit) noexcept;

// The same for a stream whose size is known beforehand: inflated once, into
// one block of `expected` bytes taken at the start. A stream that goes on
// past `expected` bytes fails as one past the limit; a shorter one gives the
// bytes it has.
[[nodiscard]] Result<ByteBuffer> inflateExpected(Allocator& allocator, std::span<const std::uint8_t> compressed,
                                                 std::size_t expected) noexcept;

}  // namespace nimbrel::terminal::kitty::graphics
