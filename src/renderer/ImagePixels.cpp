/*
 * Owns pixel bytes taken from an allocator and rewrites them as 8-bit RGBA. convertToRgba builds a
 * second buffer through a per-format table of source channels and moves it over the first only
 * when it is complete, so a failed allocation changes nothing. A buffer remembers its allocator,
 * because release must return the bytes to the one they came from.
 */
#include "renderer/ImagePixels.h"

#include <algorithm>
#include <array>
#include <utility>

namespace nimbrel::renderer {
namespace {

// For each RGBA channel, the source byte it comes from; -1 is opaque alpha.
constexpr std::array<int, 4> channelSources(PixelFormat format) noexcept {
  switch (format) {
    case PixelFormat::gray: return {0, 0, 0, -1};
    case PixelFormat::gray_alpha: return {0, 0, 0, 1};
    case PixelFormat::rgb: return {0, 1, 2, -1};
    case PixelFormat::bgr: return {2, 1, 0, -1};
    case PixelFormat::bgra: return {2, 1, 0, 3};
    case PixelFormat::rgba:
    case PixelFormat::rgba_premultiplied: break;
  }
  return {0, 1, 2, 3};
}

// A premultiplied channel back to straight alpha, rounded to nearest.
std::byte straight(std::byte channel, std::uint32_t alpha) noexcept {
  if (alpha == 0) return std::byte{0};
  // Adding alpha / 2 rounds to nearest: channel 67 at alpha 96 gives (17085 + 48) / 96 = 178. The
  // cap matters when a channel exceeds its alpha, as 200 at alpha 100 would give 510.
  return std::byte(std::min<std::uint32_t>(255, (std::uint32_t(channel) * 255 + alpha / 2) / alpha));
}

}  // namespace

Result<PixelBuffer> PixelBuffer::copy(Allocator& allocator, std::span<const std::byte> bytes) noexcept {
  PixelBuffer made;
  if (bytes.empty()) return made;
  made.bytes_ = TRY(allocator.allocArray<std::byte>(bytes.size()));
  made.allocator_ = &allocator;
  std::ranges::copy(bytes, made.bytes_.begin());
  return made;
}

PixelBuffer::PixelBuffer(PixelBuffer&& other) noexcept
    : allocator_(std::exchange(other.allocator_, nullptr)), bytes_(std::exchange(other.bytes_, {})) {}

PixelBuffer& PixelBuffer::operator=(PixelBuffer&& other) noexcept {
  if (this != &other) {
    // The old bytes must go back while allocator_ still names their own allocator.
    release();
    allocator_ = std::exchange(other.allocator_, nullptr);
    bytes_ = std::exchange(other.bytes_, {});
  }
  return *this;
}

PixelBuffer::~PixelBuffer() { release(); }

void PixelBuffer::release() noexcept {
  // An empty buffer may have no allocator, so the pointer is used only when there are bytes.
  if (!bytes_.empty()) allocator_->freeArray(bytes_);
  bytes_ = {};
}

Result<void> convertToRgba(Allocator& allocator, PixelBuffer& pixels, PixelFormat& format) noexcept {
  if (format == PixelFormat::rgba) return {};
  const std::size_t step = bytesPerPixel(format);
  // The division drops an incomplete last pixel: 7 bytes of rgb make 2 pixels.
  const std::size_t count = pixels.bytes_.size() / step;
  PixelBuffer converted;
  if (count > 0) {
    converted.bytes_ = TRY(allocator.allocArray<std::byte>(count * 4));
    converted.allocator_ = &allocator;
  }
  const std::array<int, 4> sources = channelSources(format);
  for (std::size_t i = 0; i < count; ++i) {
    const std::byte* from = &pixels.bytes_[i * step];
    std::byte* to = &converted.bytes_[i * 4];
    for (std::size_t c = 0; c < 4; ++c) to[c] = sources[c] < 0 ? std::byte{0xFF} : from[sources[c]];
    if (format == PixelFormat::rgba_premultiplied) {
      // to[3] already holds the alpha, and the loop stops before it, so all three channels divide
      // by the same value.
      for (std::size_t c = 0; c < 3; ++c) to[c] = straight(to[c], std::uint32_t(to[3]));
    }
  }
  pixels = std::move(converted);
  format = PixelFormat::rgba;
  return {};
}

}  // namespace nimbrel::renderer
