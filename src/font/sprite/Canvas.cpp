/*
 * Paints, edits and trims one byte of coverage per pixel on a surface holding a cell and its
 * padding. Rectangles and single pixels all pass through one clipped fill, which shifts cell
 * coordinates by the padding, while the inner stroke takes its path in surface coordinates and
 * builds its result on two scratch surfaces. Trimming moves only the clip and never the bytes, so
 * it has to follow the drawing it measures. The clip counts inwards from each edge, and the blank
 * tests read just the area it leaves.
 */
#include "font/sprite/Canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#include "base/GrowableArray.h"
#include "font/sprite/raster/Fill.h"
#include "font/sprite/raster/Paint.h"

namespace nimbrel::font::sprite {

namespace {

// Codes in none of the lists, 0 to 3 and 28 to 31, keep the array's initial 0.
constexpr auto fraction_values = [] {
  std::array<double, 32> values{};
  const auto set = [&](std::initializer_list<int> codes, double value) {
    for (const int code : codes) values[std::size_t(code)] = value;
  };
  set({4, 5}, 1.0 / 8);
  set({6, 12, 13}, 1.0 / 4);
  set({7}, 3.0 / 8);
  set({8, 14, 19, 20, 21, 22}, 1.0 / 2);
  set({9}, 5.0 / 8);
  set({10, 15}, 3.0 / 4);
  set({11}, 7.0 / 8);
  set({16, 17}, 1.0 / 3);
  set({18}, 2.0 / 3);
  set({23, 24, 25, 26, 27}, 1.0);
  return values;
}();

// The padded size, in 64 bits so that no cell size wraps it small.
Result<std::int32_t> paddedSize(std::uint32_t size, Error invalid) {
  // Each side gets a quarter rounded down, so 10 becomes 10 + 2 · 2 = 14.
  const std::uint64_t padded = std::uint64_t(size) + 2 * std::uint64_t(size / 4);
  if (size == 0 || padded > std::uint64_t(std::numeric_limits<std::int32_t>::max())) return std::unexpected(invalid);
  return std::int32_t(padded);
}

std::int64_t clamp64(std::int64_t v, std::int64_t limit) { return std::clamp<std::int64_t>(v, 0, limit); }

}  // namespace

// The mask keeps the index inside the 32 entries: a code of 40 reads entry 8, one half.
double fractionValue(Fraction code) noexcept { return fraction_values[code & 31u]; }

Result<Canvas> Canvas::init(Allocator& allocator, std::uint32_t width, std::uint32_t height) noexcept {
  // Both sizes are checked before the surface is made, so a refused size allocates nothing; if
  // both are bad, the width's error is returned.
  const std::int32_t w = TRY(paddedSize(width, Error::InvalidWidth));
  const std::int32_t h = TRY(paddedSize(height, Error::InvalidHeight));
  raster::Surface surface = TRY(raster::Surface::init(allocator, raster::PixelFormat::alpha8, w, h));
  // These must round as paddedSize does, or the padding would differ between opposite sides.
  return Canvas(std::move(surface), allocator, width / 4, height / 4);
}

void Canvas::pixel(std::int32_t x, std::int32_t y, std::uint8_t alpha) noexcept {
  // Widened before the 1 is added, as the largest 32-bit coordinate would overflow.
  fill(x, y, std::int64_t(x) + 1, std::int64_t(y) + 1, alpha);
}

void Canvas::fill(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, std::uint8_t alpha) noexcept {
  const std::int64_t sx0 = clamp64(x0 + padding_x, surface.width());
  const std::int64_t sx1 = clamp64(x1 + padding_x, surface.width());
  const std::int64_t sy0 = clamp64(y0 + padding_y, surface.height());
  const std::int64_t sy1 = clamp64(y1 + padding_y, surface.height());
  // A reversed range must stop here, because its negative length would turn into a huge size_t
  // below. Rows need no such test, since the loop does not run for them.
  if (sx0 >= sx1) return;
  const raster::Pixel value{alpha, raster::PixelFormat::alpha8};
  for (std::int64_t y = sy0; y < sy1; ++y) {
    surface.fillSpan(std::int32_t(sx0), std::int32_t(y), std::size_t(sx1 - sx0), value);
  }
}

void Canvas::fractionRect(const Metrics& metrics, Fraction x0, Fraction x1, Fraction y0, Fraction y1) noexcept {
  const double w = metrics.cell_width;
  const double h = metrics.cell_height;
  // For one half of 7 pixels, near gives round(3.5) = 4 and far gives 7 − round(3.5) = 3, so the
  // two halves are [0, 4) and [3, 7).
  const auto near = [](double fraction, double size) { return std::int64_t(std::round(fraction * size)); };
  const auto far = [&](double fraction, double size) { return std::int64_t(size) - near(1 - fraction, size); };
  const std::int64_t a = far(fractionValue(x0), w);
  const std::int64_t b = near(fractionValue(x1), w);
  const std::int64_t c = far(fractionValue(y0), h);
  const std::int64_t d = near(fractionValue(y1), h);
  // Codes given in reverse order put the start past the end, which fill would treat as empty, so
  // the edges are sorted first.
  fill(std::min(a, b), std::min(c, d), std::max(a, b), std::max(c, d));
}

Result<void> Canvas::flipHorizontal() noexcept {
  const std::span<std::uint8_t> pixels = surface.bytes();
  // Rows are mirrored out of this copy because reverse_copy needs a source that does not overlap
  // its target.
  const std::span<std::uint8_t> copy = TRY(allocator.allocArray<std::uint8_t>(pixels.size()));
  std::memcpy(copy.data(), pixels.data(), pixels.size());
  const std::size_t w = std::size_t(surface.width());
  for (std::size_t row = 0; row < pixels.size(); row += w) {
    std::reverse_copy(copy.begin() + std::ptrdiff_t(row), copy.begin() + std::ptrdiff_t(row + w),
                      pixels.begin() + std::ptrdiff_t(row));
  }
  allocator.freeArray(copy);
  std::swap(clip.left, clip.right);
  return {};
}

void Canvas::invert() noexcept {
  for (std::uint8_t& byte : surface.bytes()) byte = std::uint8_t(255 - byte);
}

Result<void> Canvas::innerStroke(const raster::Path& path, const raster::StrokeOptions& options) noexcept {
  // The inside mask and the band are drawn apart from the canvas, which is written only after the
  // last step that can fail, so an error leaves its pixels as they were.
  auto inside = TRY(raster::Surface::init(allocator, raster::PixelFormat::alpha8, surface.width(), surface.height()));
  struct Release {
    Allocator& a;
    raster::Surface& s;
    ~Release() { s.deinit(a); }
  } release_inside{allocator, inside};
  auto band = TRY(raster::Surface::init(allocator, raster::PixelFormat::alpha8, surface.width(), surface.height()));
  Release release_band{allocator, band};

  GrowableArray<raster::PathNode> closed;
  struct ReleaseNodes {
    Allocator& a;
    GrowableArray<raster::PathNode>& n;
    ~ReleaseNodes() { n.release(a); }
  } release_nodes{allocator, closed};
  // Room for the path's nodes and the two that close its last subpath.
  TRY(closed.reserve(allocator, path.nodes().size() + 2));
  for (const raster::PathNode& node : path.nodes()) TRY(closed.append(allocator, node));
  if (path.currentPoint()) {
    // Only the fill sees this closing side. The stroke below takes the original nodes, so an open
    // path gets no band along it.
    TRY(closed.append(allocator, raster::PathNode{raster::PathTag::close_path, {}}));
    TRY(closed.append(allocator, raster::PathNode{raster::PathTag::move_to, {*path.subpathStart()}}));
  }

  const raster::Pattern opaque = raster::Pattern::ofPixel({255, raster::PixelFormat::alpha8});
  TRY(raster::fillPath(allocator, inside, opaque, closed.items(), raster::FillOptions{}));
  // A stroke is centred on its path, so half of it falls outside and is masked away. A width of 3
  // is stroked as 6, leaving 3 inside.
  raster::StrokeOptions doubled = options;
  doubled.lineWidth *= 2;
  TRY(raster::strokePath(allocator, band, opaque, path.nodes(), doubled));

  const std::span<std::uint8_t> mask = inside.bytes();
  const std::span<const std::uint8_t> stroke = band.bytes();
  for (std::size_t i = 0; i < mask.size(); ++i) {
    // The product of the two coverages, rounded down: 255 with 255 stays 255, 128 with 128 gives
    // 64, and a 0 in either clears the pixel.
    mask[i] = std::uint8_t(std::floor(stroke[i] / 255.0 * 255.0 * (mask[i] / 255.0)));
  }
  // Composited with src_over rather than copied, so that ink already on the canvas survives where
  // the band is empty.
  for (std::int32_t y = 0; y < surface.height(); ++y) {
    const std::size_t len = std::size_t(surface.width());
    const raster::paint::Step step{raster::paint::Operand::implicit(),
                                   raster::paint::Operand::ofSpan(inside.getSpan(0, y, len)),
                                   raster::Operator::src_over};
    raster::paint::run(surface.getSpan(0, y, len), std::span(&step, 1), false);
  }
  return {};
}

bool Canvas::rowBlank(std::uint32_t y) const noexcept {
  // Takes a surface row, padding included. Ink under the left and right clips does not count, so
  // the clip a routine sets is respected.
  const std::span<const std::uint8_t> row = surface.bytes().subspan(std::size_t(y) * width(), width());
  return std::all_of(row.begin() + clip.left, row.end() - clip.right, [](std::uint8_t b) { return b == 0; });
}

bool Canvas::columnBlank(std::uint32_t x) const noexcept {
  const std::span<const std::uint8_t> pixels = surface.bytes();
  for (std::uint32_t y = clip.top; y < height() - clip.bottom; ++y) {
    if (pixels[std::size_t(y) * width() + x] != 0) return false;
  }
  return true;
}

void Canvas::trim() noexcept {
  // Signed 64-bit differences, so clips that together exceed the surface give a negative count
  // instead of wrapping.
  const auto rows = [&] { return std::int64_t(height()) - clip.top - clip.bottom; };
  const auto columns = [&] { return std::int64_t(width()) - clip.left - clip.right; };
  // Nothing left of the glyph: the clips take the whole surface both ways,
  // and the glyph is 0 × 0.
  const auto vanish = [&] {
    clip.top = height() - std::min(clip.bottom, height());
    clip.left = width() - std::min(clip.right, width());
  };
  if (columns() <= 0 || rows() <= 0) return vanish();
  while (rows() > 0 && rowBlank(clip.top)) ++clip.top;
  while (rows() > 0 && rowBlank(height() - 1 - clip.bottom)) ++clip.bottom;
  // Past this point the top row left has ink between the side clips, so both column loops must
  // meet it and need no bound of their own.
  if (rows() == 0) return vanish();
  while (columnBlank(clip.left)) ++clip.left;
  while (columnBlank(width() - 1 - clip.right)) ++clip.right;
}

}  // namespace nimbrel::font::sprite
