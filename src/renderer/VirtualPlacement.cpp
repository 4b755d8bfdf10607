/*
 * Turns a run of placeholder cells into the rectangle of image it shows and where that lands on
 * screen. The grid size comes first, then the scale and centring padding; the run is then placed
 * in the padded image, measured in image pixels, and clipped on each axis separately. Screen sizes
 * are derived from the clipped spans, and rounding waits until the record is built.
 */
#include "renderer/VirtualPlacement.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace nimbrel::renderer {
namespace {

constexpr std::uint64_t max_grid = 65535;

// `b` must not be 0. With 64 bits the sum of two 32-bit values can't wrap: 25 pixels in cells of
// 10 give 34 / 10 = 3.
std::uint64_t ceilDiv(std::uint64_t a, std::uint64_t b) noexcept { return (a + b - 1) / b; }

// Halves away from zero, within u32.
std::uint32_t rounded(double value) noexcept {
  const double r = std::round(value);
  // Written as a negation so NaN gives 0 too, along with negative values.
  if (!(r > 0)) return 0;
  return r >= double(std::numeric_limits<std::uint32_t>::max()) ? std::numeric_limits<std::uint32_t>::max()
                                                                : static_cast<std::uint32_t>(r);
}

// One axis of the slice: where it starts in the image, how much of it, the
// offset inside the first cell (image pixels) and the size on screen.
struct Span {
  // Measured from the image's own edge, not the padding's. At most one of `source` and `offset` is
  // nonzero: a slice starts either inside the image or in the padding before it.
  double source = 0;
  double extent = 0;
  double offset = 0;
  double screen = 0;
};

}  // namespace

Result<std::optional<ImagePlacement>> virtualPlacementRecord(const PlaceholderRun& run, std::uint16_t y,
                                                             const terminal::kitty::graphics::Image& image,
                                                             const terminal::kitty::graphics::Placement& placement,
                                                             std::uint32_t cell_width,
                                                             std::uint32_t cell_height) noexcept {
  const std::uint64_t rows = placement.rows != 0 ? placement.rows : ceilDiv(image.height, cell_height);
  const std::uint64_t cols = placement.columns != 0 ? placement.columns : ceilDiv(image.width, cell_width);
  // Checked before the zero test, so an oversized grid is an error even if its other side is 0.
  if (rows > max_grid || cols > max_grid) return fail(Error::PlacementGridOutOfBounds);
  if (rows == 0 || cols == 0) return std::nullopt;

  const double iw = image.width;
  const double ih = image.height;
  const double area_w = double(cols) * cell_width;
  const double area_h = double(rows) * cell_height;
  double scale = 0;
  double pad_x = 0;
  double pad_y = 0;
  // Compares aspect ratios by cross-multiplying, which needs no division by a zero side. A 10 × 20
  // image in a 20 × 20 area gives 200 <= 400: height fills, scale is 1 and pad_x is 5.
  if (iw * area_h <= ih * area_w) {
    scale = area_h / std::max(ih, 1.0);
    pad_x = (area_w - scale * iw) / 2;
  } else {
    scale = area_w / std::max(iw, 1.0);
    pad_y = (area_h - scale * ih) / 2;
  }
  // The padding in image pixels, and the padded image's size.
  const double px = pad_x / scale;
  const double py = pad_y / scale;
  const double padded_w = iw + 2 * px;
  const double padded_h = ih + 2 * py;

  // Positions count from the padded image's corner. For 40 × 20 in 2 × 2 cells of 10, scale is
  // 0.5, py is 10 and the padded image is 40 × 40, so row 1, column 1 starts at (20, 20).
  const double x0 = double(run.column) / double(cols) * padded_w;
  const double y0 = double(run.row) / double(rows) * padded_h;
  const double w = double(run.length) / double(cols) * padded_w;
  const double h = padded_h / double(rows);

  Span vertical;
  if (y0 < py) {
    vertical.offset = py - y0;
    vertical.extent = h - vertical.offset;
    // The image begins and ends within this one row, so the row's remainder is cut to the image's
    // height.
    if (vertical.extent > ih) {
      vertical.extent = ih;
      vertical.screen = scale * ih;
    } else {
      vertical.screen = cell_height - scale * vertical.offset;
    }
  } else {
    vertical.source = y0 - py;
    const bool ends_in_padding = y0 + h > padded_h - py;
    // Stops at the image's bottom edge; a row wholly in the lower padding gets an extent of 0 or
    // less.
    vertical.extent = ends_in_padding ? padded_h - y0 - py : h;
    vertical.screen = ends_in_padding ? scale * vertical.extent : cell_height;
  }

  Span horizontal;
  if (x0 >= px) {
    horizontal.source = x0 - px;
    const bool ends_in_padding = w + x0 > padded_w - px;
    // Equals padded_w - x0 - px, the same cut as for rows. A run that starts past the grid comes
    // out negative.
    horizontal.extent = ends_in_padding ? padded_w - horizontal.source - 2 * px : w;
    horizontal.screen = ends_in_padding ? scale * horizontal.extent : double(run.length) * cell_width;
  } else {
    horizontal.offset = px - x0;
    horizontal.extent = w - horizontal.offset;
    if (horizontal.extent <= iw) {
      horizontal.screen = double(run.length) * cell_width - scale * horizontal.offset;
    } else {
      horizontal.extent = iw;
      horizontal.screen = scale * iw;
    }
  }

  // Drops slices that lie only in padding or beyond the grid.
  if (!(vertical.extent > 0) || !(horizontal.extent > 0)) return std::nullopt;
  const std::uint32_t width = rounded(horizontal.screen);
  const std::uint32_t height = rounded(vertical.screen);
  // A sliver under half a screen pixel rounds to 0.
  if (width == 0 || height == 0) return std::nullopt;
  // Cell offsets are scaled to screen pixels, while the source rectangle stays in image pixels.
  return ImagePlacement{.image = ImageKey::kitty(run.imageId()),
                        .x = run.x,
                        .y = y,
                        .z = -1,
                        .width = width,
                        .height = height,
                        .cell_offset_x = rounded(horizontal.offset * scale),
                        .cell_offset_y = rounded(vertical.offset * scale),
                        .source_x = rounded(horizontal.source),
                        .source_y = rounded(vertical.source),
                        .source_width = rounded(horizontal.extent),
                        .source_height = rounded(vertical.extent)};
}

}  // namespace nimbrel::renderer
