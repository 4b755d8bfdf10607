/*
 * Converts a colour between pixel formats by way of the abgr word, so each format needs one rule
 * for reading and one for writing instead of one for each pair. convert calls toAbgr first and
 * then lays the result out for the target.
 */
#include "font/sprite/raster/Pixel.h"

namespace nimbrel::raster {

namespace {

// Exchanges bits 0-7 and 16-23.
constexpr std::uint32_t swapRedBlue(std::uint32_t word) noexcept {
  // Applying this twice gives the word back, so it serves both directions: 0x80112233 becomes
  // 0x80332211 and returns.
  return (word & 0xFF00FF00u) | ((word >> 16) & 0xFFu) | ((word & 0xFFu) << 16);
}

constexpr std::uint32_t opaque_alpha = 0xFF000000u;

// An alpha of `bits` bits widened by repeating its bits: 0xF → 0xFF.
constexpr std::uint32_t widenAlpha(std::uint32_t value, unsigned bits) noexcept {
  const std::uint32_t max = (1u << bits) - 1;
  // 255 is a multiple of 1, 3, 15 and 255, so the division is exact: the 2-bit alpha 2 becomes 2 ·
  // 85 = 170.
  return (value & max) * (255 / max);
}

}  // namespace

std::uint32_t Pixel::toAbgr() const noexcept {
  switch (format) {
    case PixelFormat::argb:
      return swapRedBlue(value);
    case PixelFormat::xrgb:
      return swapRedBlue(value) | opaque_alpha;
    case PixelFormat::xbgr:
      return value | opaque_alpha;
    case PixelFormat::abgr:
      return value;
    case PixelFormat::alpha8:
    case PixelFormat::alpha4:
    case PixelFormat::alpha2:
    case PixelFormat::alpha1:
      return widenAlpha(value, alphaBits(format)) << 24;
  }
  return value;
}

std::uint32_t Pixel::convert(PixelFormat target) const noexcept {
  const std::uint32_t abgr = toAbgr();
  switch (target) {
    case PixelFormat::argb:
      return swapRedBlue(abgr);
    case PixelFormat::xrgb:
      return swapRedBlue(abgr) & ~opaque_alpha;
    case PixelFormat::xbgr:
      return abgr & ~opaque_alpha;
    case PixelFormat::abgr:
      return abgr;
    case PixelFormat::alpha8:
    case PixelFormat::alpha4:
    case PixelFormat::alpha2:
    case PixelFormat::alpha1:
      // Cuts off the lower alpha bits without rounding: alpha 0xA5 becomes 0xA in 4 bits.
      return abgr >> (32 - alphaBits(target));
  }
  return abgr;
}

}  // namespace nimbrel::raster
