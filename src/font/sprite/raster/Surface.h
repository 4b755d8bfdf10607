#pragma once

// An image in memory, the target of every drawing call. Pixel (x, y) has the
// index y·width + x; the packed alpha formats store one continuous stream of
// fields in index order, so rows need not start on a byte and may share one.
// A new surface is all zero.

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

#include "base/Allocator.h"
#include "base/Error.h"
#include "font/sprite/raster/Pixel.h"
#include "font/sprite/raster/PixelFormat.h"
#include "font/sprite/raster/PixelSpan.h"

namespace nimbrel::raster {

class Surface {
 public:
  // InvalidWidth or InvalidHeight below 1 (width checked first), OutOfMemory
  // when the buffer cannot be had or its size cannot be represented. Nothing
  // is allocated on failure.
  [[nodiscard]] static Result<Surface> init(Allocator& alloc, PixelFormat format, std::int32_t width,
                                            std::int32_t height) noexcept;

  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
  // The surface moved from is left without a buffer.
  Surface(Surface&& other) noexcept
      : data_(std::exchange(other.data_, {})),
        width_(other.width_),
        height_(other.height_),
        format_(other.format_) {}

  // Frees the buffer with the allocator that made it.
  void deinit(Allocator& alloc) noexcept;

  std::int32_t width() const noexcept { return width_; }
  std::int32_t height() const noexcept { return height_; }
  PixelFormat format() const noexcept { return format_; }
  // The whole buffer; word formats hold their words little-endian.
  std::span<std::uint8_t> bytes() const noexcept { return data_; }

  // The `len` pixels from (x, y); an empty span when (x, y) lies outside. The
  // run must end inside the row.
  PixelSpan getSpan(std::int32_t x, std::int32_t y, std::size_t len) const noexcept;
  // Sets the `len` pixels from (x, y) to `pixel` in this surface's format,
  // without blending; nothing when (x, y) lies outside. The run must end
  // inside the row.
  void fillSpan(std::int32_t x, std::int32_t y, std::size_t len, Pixel pixel) noexcept;

 private:
  Surface(std::span<std::uint8_t> data, std::int32_t width, std::int32_t height, PixelFormat format) noexcept
      : data_(data), width_(width), height_(height), format_(format) {}

  bool contains(std::int32_t x, std::int32_t y) const noexcept { return x >= 0 && x < width_ && y >= 0 && y < height_; }
  std::size_t index(std::int32_t x, std::int32_t y) const noexcept {
    return std::size_t(y) * std::size_t(width_) + std::size_t(x);
  }

  std::span<std::uint8_t> data_;
  std::int32_t width_;
  std::int32_t height_;
  PixelFormat format_;
};

}  // namespace nimbrel::raster
