#pragma once

// PNG decoding into 8-bit RGBA, not premultiplied: palettes and tRNS
// transparency applied, samples of fewer bits scaled up, 16-bit samples
// reduced to their high byte, no gamma correction. Kitty graphics images sent
// as PNG and the renderer's background image both decode here. Messages go
// to the log scope "wuffs_png".

#include <cstdint>
#include <span>
#include <utility>

#include "base/Allocator.h"
#include "base/Error.h"
#include "terminal/kitty/ByteBuffer.h"

struct spng_ctx;

namespace nimbrel::terminal::kitty::graphics {

struct DecodedImage {
  ByteBuffer pixels;  // width × height × 4 bytes, rows top first
  std::uint32_t width;
  std::uint32_t height;
};

// A PNG whose header has been read, so its size is known before any pixel
// memory is taken.
class PngDecoder {
 public:
  // Reads the signature and the header. WuffsError when they are not a
  // PNG's (logged "decode err=" and the decoder's message); OutOfMemory.
  [[nodiscard]] static Result<PngDecoder> open(std::span<const std::uint8_t> png) noexcept;

  PngDecoder(PngDecoder&& other) noexcept
      : context_(std::exchange(other.context_, nullptr)), width_(other.width_), height_(other.height_) {}
  PngDecoder& operator=(PngDecoder&&) = delete;
  ~PngDecoder();

  std::uint32_t width() const noexcept { return width_; }
  std::uint32_t height() const noexcept { return height_; }
  // Bytes of the decoded pixels: width × height × 4.
  std::uint64_t decodedSize() const noexcept { return std::uint64_t(width_) * height_ * 4; }

  // The pixels, in a block of exactly decodedSize() bytes from `allocator`.
  // WuffsError when the data is damaged or cut short (logged as by open);
  // OutOfMemory.
  [[nodiscard]] Result<DecodedImage> decode(Allocator& allocator) noexcept;

 private:
  PngDecoder(spng_ctx* context, std::uint32_t width, std::uint32_t height) noexcept
      : context_(context), width_(width), height_(height) {}

  spng_ctx* context_;
  std::uint32_t width_;
  std::uint32_t height_;
};

// Decodes `png` whole. An image whose pixels would take more than
// `max_bytes` is refused before any pixel memory exists: logged "image size
// N is larger than the maximum allowed (M)" and Overflow. Otherwise the
// errors of PngDecoder.
[[nodiscard]] Result<DecodedImage> decodePng(Allocator& allocator, std::span<const std::uint8_t> png,
                                             std::uint64_t max_bytes) noexcept;

}  // namespace nimbrel::terminal::kitty::graphics
