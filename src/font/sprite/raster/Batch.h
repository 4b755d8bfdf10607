#pragma once

// Sixteen horizontally adjacent pixels in planar form, the unit the
// compositors and the surface loads and stores work on. Colour is
// premultiplied by alpha.

#include <array>
#include <cstddef>
#include <cstdint>

namespace nimbrel::raster {

inline constexpr std::size_t batch_size = 16;

// The planes of a batch, in this order.
inline constexpr std::size_t red_plane = 0;
inline constexpr std::size_t green_plane = 1;
inline constexpr std::size_t blue_plane = 2;
inline constexpr std::size_t alpha_plane = 3;
inline constexpr std::size_t colour_planes = 3;

template <class T>
using Plane = std::array<T, batch_size>;

// Lanes hold 0..255; 16 bits leave room for the product of two of them.
struct IntBatch {
  std::array<Plane<std::uint16_t>, 4> planes{};

  friend bool operator==(const IntBatch&, const IntBatch&) = default;
};

// Lanes hold 0..1.
struct FloatBatch {
  std::array<Plane<float>, 4> planes{};
};

}  // namespace nimbrel::raster
