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
// data, a window of up to 32 KiB), in a buffer from `allocator`. The output
// grows as inflating goes and stops at `limit` bytes: a stream that reaches
// the limit before its end fails, so a small bomb costs at most `limit`
// bytes. A failure is logged ("failed to read decompressed data: " and the
// inflater's message, or "null" when it gives none; scope "kitty_gfx") and
// is DecompressionFailed; OutOfMemory when the output cannot grow.
[[nodiscard]] Result<ByteBuffer> inflate(Allocator& allocator, std::span<const std::uint8_t> compressed,
                                         std::size_t limit) noexcept;

}  // namespace nimbrel::terminal::kitty::graphics
