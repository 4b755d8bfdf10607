#pragma once

// The surface a sprite is drawn on: one coverage byte per pixel, the cell
// with a quarter of its size as padding on every side so that shapes may
// reach past the cell's edges, and the rows and columns at each edge that
// are no part of the glyph. Drawing takes cell coordinates: (0, 0) is the
// cell's top-left corner.

#include <cstdint>

#include "base/Allocator.h"
#include "base/Error.h"
#include "font/Metrics.h"
#include "font/sprite/raster/Path.h"
#include "font/sprite/raster/Stroke.h"
#include "font/sprite/raster/Surface.h"

namespace nimbrel::font::sprite {

// A 5-bit code for a fraction of the cell (0, eighths, quarters, thirds,
// halves, 1); several codes share a value.
using Fraction = std::uint8_t;

class Canvas {
 public:
  struct Clip {
    std::uint32_t top = 0;
    std::uint32_t left = 0;
    std::uint32_t right = 0;
    std::uint32_t bottom = 0;
    friend bool operator==(const Clip&, const Clip&) = default;
  };

  // A zero canvas for a width × height cell. InvalidWidth or InvalidHeight
  // for a zero size or one whose padded size leaves the surface's range,
  // OutOfMemory.
  [[nodiscard]] static Result<Canvas> init(Allocator& allocator, std::uint32_t width, std::uint32_t height) noexcept;
  Canvas(Canvas&& other) noexcept = default;
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  ~Canvas() { surface.deinit(allocator); }

  // One coverage value, overwritten; nothing outside the surface.
  void pixel(std::int32_t x, std::int32_t y, std::uint8_t alpha) noexcept;
  // Every pixel of [x0, x1) × [y0, y1); nothing for an empty range. Clipped
  // to the surface before the loop, so a huge rectangle costs the surface.
  void fill(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, std::uint8_t alpha = 255) noexcept;
  // Opaque between two fractions of the cell width and two of its height.
  // The start edge is measured from the far side, so both halves of an odd
  // cell get the middle pixel and abutting blocks leave no gap.
  void fractionRect(const Metrics& metrics, Fraction x0, Fraction x1, Fraction y0, Fraction y1) noexcept;
  // The mirror image, padding included; left and right clips swap.
  // OutOfMemory leaves the canvas unchanged.
  [[nodiscard]] Result<void> flipHorizontal() noexcept;
  // Every byte turned to 255 minus itself, padding included.
  void invert() noexcept;
  // The inner half of a stroke twice the options' width: a band of that
  // width lying wholly inside the closed path.
  [[nodiscard]] Result<void> innerStroke(const raster::Path& path, const raster::StrokeOptions& options) noexcept;
  // Grows the clip over the blank rows at the top, then the bottom, then
  // the blank columns at the left, then the right.
  void trim() noexcept;

  std::uint32_t width() const noexcept { return std::uint32_t(surface.width()); }
  std::uint32_t height() const noexcept { return std::uint32_t(surface.height()); }

  raster::Surface surface;
  Allocator& allocator;
  std::uint32_t padding_x;
  std::uint32_t padding_y;
  Clip clip;

 private:
  Canvas(raster::Surface&& s, Allocator& a, std::uint32_t px, std::uint32_t py) noexcept
      : surface(std::move(s)), allocator(a), padding_x(px), padding_y(py) {}
  bool rowBlank(std::uint32_t y) const noexcept;
  bool columnBlank(std::uint32_t x) const noexcept;
};

// The value of a fraction code.
double fractionValue(Fraction code) noexcept;

}  // namespace nimbrel::font::sprite
