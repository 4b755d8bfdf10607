#pragma once

// The picture the inspector's overlay features draw over the grid: an RGBA
// canvas (premultiplied, top row first) the size of the grid, marked with
// tinted rectangles.

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "base/Allocator.h"
#include "base/Error.h"
#include "font/sprite/raster/Surface.h"
#include "renderer/OverlayFeature.h"
#include "terminal/RenderSnapshot.h"

namespace nimbrel::renderer {

struct CellSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  constexpr bool operator==(const CellSize&) const = default;
};

class Overlay {
 public:
  // InvalidDimensions for a width or height of 0 or past 31 bits;
  // OutOfMemory.
  [[nodiscard]] static Result<Overlay> init(Allocator& allocator, std::uint64_t width, std::uint64_t height,
                                            CellSize cell) noexcept;
  Overlay(Overlay&& other) noexcept = default;
  Overlay& operator=(Overlay&&) = delete;
  Overlay(const Overlay&) = delete;
  ~Overlay() { surface_.deinit(allocator_); }

  // Whether it can be cleared and used again for this size.
  bool fits(std::uint64_t width, std::uint64_t height, CellSize cell) const noexcept;
  void clear() noexcept;

  // Cells [x, x + columns) of rows [y, y + rows), filled with `color` at
  // alpha 96 and outlined 1 pixel wide at alpha 200; `width_limit`, when
  // given, narrows the rectangle to that many pixels. Overflow when a pixel
  // coordinate or extent needs more than 31 bits; OutOfMemory.
  [[nodiscard]] Result<void> mark(std::uint32_t x, std::uint32_t y, std::uint32_t columns, std::uint32_t rows,
                                  std::array<std::uint8_t, 3> color,
                                  std::optional<std::uint32_t> width_limit = std::nullopt) noexcept;

  std::uint32_t width() const noexcept { return std::uint32_t(surface_.width()); }
  std::uint32_t height() const noexcept { return std::uint32_t(surface_.height()); }
  CellSize cellSize() const noexcept { return cell_; }
  // Four bytes a pixel: red, green, blue, alpha.
  std::span<const std::uint8_t> pixels() const noexcept { return surface_.bytes(); }

 private:
  Overlay(raster::Surface&& surface, Allocator& allocator, CellSize cell) noexcept
      : surface_(std::move(surface)), allocator_(allocator), cell_(cell) {}

  raster::Surface surface_;
  Allocator& allocator_;
  CellSize cell_;
};

// Draws each feature of `features` onto `overlay`, in order, from the
// snapshot's rows. Failures are logged and leave out that mark.
void drawOverlayFeatures(Overlay& overlay, std::span<const OverlayFeature> features,
                         const terminal::RenderSnapshot& snapshot) noexcept;

}  // namespace nimbrel::renderer
