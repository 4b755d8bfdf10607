/*
 * Allocates a zeroed pixel buffer and hands out or fills horizontal runs in it. Positions are
 * turned into a pixel index first and then into a word, a byte, or a field within a byte,
 * depending on the format. The surface doesn't keep its allocator, so the caller must release the
 * buffer with the one that made it.
 */
#include "font/sprite/raster/Surface.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <optional>

#include "font/sprite/raster/Fatal.h"
#include "font/sprite/raster/PackedField.h"

namespace nimbrel::raster {

namespace {

// The buffer's size in bytes, or none when it cannot be represented.
std::optional<std::size_t> bufferSize(PixelFormat format, std::int32_t width, std::int32_t height) noexcept {
  // Both sides are at least 1 here, as init checks them first, so the conversions to size_t lose
  // nothing.
  std::size_t pixels = 0;
  if (__builtin_mul_overflow(std::size_t(width), std::size_t(height), &pixels)) return std::nullopt;
  if (isWordFormat(format)) {
    std::size_t bytes = 0;
    if (__builtin_mul_overflow(pixels, sizeof(std::uint32_t), &bytes)) return std::nullopt;
    return bytes;
  }
  // Adding 7 before dividing rounds up to whole bytes: 3×3 pixels of alpha4 are 36 bits, and 43 /
  // 8 gives 5.
  std::size_t bits = 0;
  if (__builtin_mul_overflow(pixels, alphaBits(format), &bits) || __builtin_add_overflow(bits, 7, &bits)) {
    return std::nullopt;
  }
  return bits / 8;
}

// Allocation and release both take the alignment from here, so the two agree.
std::size_t bufferAlignment(PixelFormat format) noexcept { return isWordFormat(format) ? 4 : 1; }

}  // namespace

Result<Surface> Surface::init(Allocator& alloc, PixelFormat format, std::int32_t width,
                              std::int32_t height) noexcept {
  if (width < 1) return fail(Error::InvalidWidth);
  if (height < 1) return fail(Error::InvalidHeight);
  const std::optional<std::size_t> size = bufferSize(format, width, height);
  if (!size) return fail(Error::OutOfMemory);
  void* block = alloc.allocate(*size, bufferAlignment(format));
  if (block == nullptr) return fail(Error::OutOfMemory);
  std::memset(block, 0, *size);
  return Surface({static_cast<std::uint8_t*>(block), *size}, width, height, format);
}

void Surface::deinit(Allocator& alloc) noexcept {
  if (!data_.empty()) alloc.free(data_.data(), data_.size(), bufferAlignment(format_));
  // Clearing the span makes a second call do nothing.
  data_ = {};
}

PixelSpan Surface::getSpan(std::int32_t x, std::int32_t y, std::size_t len) const noexcept {
  if (!contains(x, y)) return {.format = format_};
  assert(std::size_t(x) + len <= std::size_t(width_));
  const std::size_t i = index(x, y);
  if (isWordFormat(format_)) return {.format = format_, .data = data_.data() + i * 4, .len = len};
  if (format_ == PixelFormat::alpha8) return {.format = format_, .data = data_.data() + i, .len = len};
  const std::size_t bits = alphaBits(format_);
  const std::size_t per_byte = 8 / bits;
  // `bytes` counts from the byte that holds the first field, so the offset is part of it. In
  // alpha1, index 7 with length 2 has offset 7 and touches (7 + 2 + 7) / 8 = 2 bytes.
  const std::size_t offset = i % per_byte;
  return {.format = format_,
          .data = data_.data() + i / per_byte,
          .bytes = ((offset + len) * bits + 7) / 8,
          .offset = std::uint8_t(offset),
          .len = len};
}

void Surface::fillSpan(std::int32_t x, std::int32_t y, std::size_t len, Pixel pixel) noexcept {
  if (!contains(x, y)) return;
  assert(std::size_t(x) + len <= std::size_t(width_));
  const std::size_t i = index(x, y);
  const std::uint32_t value = pixel.convert(format_);
  if (isWordFormat(format_)) {
    std::uint8_t* words = data_.data() + i * 4;
    for (std::size_t k = 0; k < len; ++k) std::memcpy(words + k * 4, &value, 4);
    return;
  }
  if (format_ == PixelFormat::alpha8) {
    std::memset(data_.data() + i, int(value), len);
    return;
  }
  // Whole bytes at once; the fields before the first whole byte and after
  // the last one one by one, keeping their neighbours.
  const PackedField field{alphaBits(format_)};
  const std::size_t per_byte = field.perByte();
  const std::size_t end = i + len;
  const std::size_t start_byte = i / per_byte;
  const std::size_t end_byte = end / per_byte;
  // The end lies before the start only if i + len has wrapped around.
  if (end_byte < start_byte) fatal("invalid range for paint (start > end). this is a bug, please report it");
  const std::uint8_t narrowed = std::uint8_t(value);
  // In alpha1, i = 6 and len = 12 give end = 18: fields 6 and 7 are written singly, byte 1 as a
  // whole, then fields 16 and 17.
  const std::size_t first_whole = (i + per_byte - 1) / per_byte;
  const std::size_t head_end = std::min(first_whole * per_byte, end);
  for (std::size_t p = i; p < head_end; ++p) field.write(data_.data(), p, narrowed);
  // A run inside one byte can have first_whole above end_byte; the test keeps the unsigned
  // difference from wrapping.
  if (first_whole < end_byte) std::memset(data_.data() + first_whole, field.replicate(narrowed), end_byte - first_whole);
  // Starting no earlier than head_end avoids writing such a run twice: for fields 2 to 4 the head
  // covers them and the tail is empty.
  for (std::size_t p = std::max(end_byte * per_byte, head_end); p < end; ++p) field.write(data_.data(), p, narrowed);
}

}  // namespace nimbrel::raster
