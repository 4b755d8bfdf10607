#pragma once

// The layouts of a surface's pixels. The first four hold one 32-bit word per
// pixel (named from its most significant byte down); the rest hold alpha only,
// the packed ones several pixels per byte, least significant bits first.

#include <cstdint>

namespace nimbrel::raster {

enum class PixelFormat : std::uint8_t { argb, xrgb, xbgr, abgr, alpha8, alpha4, alpha2, alpha1 };

constexpr bool isWordFormat(PixelFormat format) noexcept { return format <= PixelFormat::abgr; }

// Bits per pixel of the alpha formats.
constexpr unsigned alphaBits(PixelFormat format) noexcept {
  switch (format) {
    case PixelFormat::alpha8:
      return 8;
    case PixelFormat::alpha4:
      return 4;
    case PixelFormat::alpha2:
      return 2;
    case PixelFormat::alpha1:
      return 1;
    case PixelFormat::argb:
    case PixelFormat::xrgb:
    case PixelFormat::xbgr:
    case PixelFormat::abgr:
      return 0;
  }
  return 0;
}

constexpr bool isPackedFormat(PixelFormat format) noexcept {
  return !isWordFormat(format) && alphaBits(format) < 8;
}

}  // namespace nimbrel::raster
