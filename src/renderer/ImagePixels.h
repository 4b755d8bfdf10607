#pragma once

// Image pixels in memory of an allocator, and their conversion into 8-bit
// RGBA by rearranging channels only: alpha, where a format has it, is taken
// as it is.

#include <cstddef>
#include <cstdint>
#include <span>

#include "base/Allocator.h"
#include "base/Error.h"

namespace nimbrel::renderer {

// `rgba_premultiplied` is the renderer's own drawing (the inspector's
// overlay); images are uploaded with straight alpha, which the image shader
// premultiplies itself.
enum class PixelFormat : std::uint8_t { gray, gray_alpha, rgb, bgr, rgba, bgra, rgba_premultiplied };

constexpr std::uint32_t bytesPerPixel(PixelFormat format) noexcept {
  switch (format) {
    case PixelFormat::gray: return 1;
    case PixelFormat::gray_alpha: return 2;
    case PixelFormat::rgb:
    case PixelFormat::bgr: return 3;
    case PixelFormat::rgba:
    case PixelFormat::bgra:
    case PixelFormat::rgba_premultiplied: return 4;
  }
  return 4;
}

// Owned pixel bytes, rows top first. Move-only.
class PixelBuffer {
 public:
  PixelBuffer() = default;
  // A copy of `bytes`; an empty copy allocates nothing. OutOfMemory.
  [[nodiscard]] static Result<PixelBuffer> copy(Allocator& allocator, std::span<const std::byte> bytes) noexcept;
  PixelBuffer(PixelBuffer&& other) noexcept;
  PixelBuffer& operator=(PixelBuffer&& other) noexcept;
  ~PixelBuffer();

  std::span<const std::byte> bytes() const noexcept { return bytes_; }

 private:
  friend Result<void> convertToRgba(Allocator&, PixelBuffer&, PixelFormat&) noexcept;
  void release() noexcept;

  Allocator* allocator_ = nullptr;
  std::span<std::byte> bytes_;
};

// Replaces `pixels` of `format` with their RGBA form and sets `format` to
// rgba; rgba pixels are left as they are. OutOfMemory leaves both alone.
[[nodiscard]] Result<void> convertToRgba(Allocator& allocator, PixelBuffer& pixels, PixelFormat& format) noexcept;

}  // namespace nimbrel::renderer
