#pragma once

// Where an image is shown: anchored at a cell by a tracked pin that follows
// the text, or virtual (shown through placeholder cells, with no anchor).

#include <cstdint>
#include <functional>
#include <optional>

#include "terminal/Pin.h"
#include "terminal/TrackedPin.h"
#include "terminal/kitty/Image.h"

namespace nimbrel::terminal::kitty::graphics {

// A placement's id within its image: the program's own (external), or one
// the storage handed out (internal). The same number in both is two keys.
struct PlacementKey {
  std::uint32_t image_id = 0;
  std::uint32_t placement_id = 0;
  bool external = false;

  bool operator==(const PlacementKey&) const = default;
};

struct PlacementKeyHash {
  std::size_t operator()(const PlacementKey& key) const noexcept {
    const std::uint64_t packed = std::uint64_t(key.placement_id) << 1 | std::uint64_t(key.external);
    return std::hash<std::uint64_t>{}(std::uint64_t(key.image_id) << 33 ^ packed);
  }
};

// The grid and its size in pixels; a cell's size is their quotient, 0 while
// the pixel size is unknown.
struct CellGeometry {
  std::uint16_t cols = 0;
  std::uint16_t rows = 0;
  std::uint32_t width_px = 0;
  std::uint32_t height_px = 0;

  std::uint32_t cellWidth() const noexcept { return cols == 0 ? 0 : width_px / cols; }
  std::uint32_t cellHeight() const noexcept { return rows == 0 ? 0 : height_px / rows; }
};

// The cells a placement covers, from its anchor's cell to the last one, in
// page-list order.
struct PlacementRect {
  Pin top_left;
  Pin bottom_right;

  // Whether `pin` lies between the corners in page-list order: at or right
  // of the left column on the top row, at or left of the right column on the
  // bottom row, anywhere on the rows between.
  bool contains(const Pin& pin) const noexcept;
};

// How many columns and rows of cells an image takes.
struct CellSize {
  std::uint64_t columns = 0;
  std::uint64_t rows = 0;
};

struct Placement {
  // Empty for a virtual placement.
  TrackedPin pin;
  std::uint32_t x_offset = 0;
  std::uint32_t y_offset = 0;
  std::uint32_t source_x = 0;
  std::uint32_t source_y = 0;
  // 0 for the image's full width or height.
  std::uint32_t source_width = 0;
  std::uint32_t source_height = 0;
  // 0 to derive them from the image's size.
  std::uint32_t columns = 0;
  std::uint32_t rows = 0;
  std::int32_t z = 0;

  bool isVirtual() const noexcept { return !pin; }

  // The cells the placement covers; none for a virtual placement, and none
  // for one whose rows were pruned from the scrollback.
  std::optional<PlacementRect> rect(const Image& image, const CellGeometry& geometry) const noexcept;
};

// The cells an image takes when shown with these requests (`columns` and
// `rows` 0 when not given): both given are the size; otherwise the image's
// pixels (its source rectangle when given), scaled to the one given with the
// image's aspect ratio, plus the offsets, in whole cells; 0 either way
// while the cell size is unknown.
CellSize cellSize(const Image& image, std::uint32_t source_width, std::uint32_t source_height, std::uint32_t columns,
                  std::uint32_t rows, std::uint32_t x_offset, std::uint32_t y_offset,
                  const CellGeometry& geometry) noexcept;

}  // namespace nimbrel::terminal::kitty::graphics
