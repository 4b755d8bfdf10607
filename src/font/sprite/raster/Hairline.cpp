/*
 * Turns a stroke's path into polylines and paints them one pixel wide, with no polygon in between.
 * The whole path is walked before the first pixel is painted, so a failed walk leaves the surface
 * untouched. During the walk a move files the polyline in progress and restarts the cursor and the
 * dasher, while lines and flattened curves reach the polyline through the sink that shares this
 * state. Painting rounds the points to whole pixels, rejects or clamps each segment, and passes
 * runs or single pixels on to paint.
 */
#include "font/sprite/raster/Hairline.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "font/sprite/raster/CurveFlattener.h"
#include "font/sprite/raster/Dasher.h"
#include "font/sprite/raster/Paint.h"

namespace nimbrel::raster {

namespace {

// Floor for the flattening tolerance. std::fmax also picks it when the option is NaN, so the
// flattener gets neither zero, a negative number nor NaN.
constexpr double min_hairline_tolerance = 0.001;
// Device coordinates are rounded into this range first: far enough out that
// no line reaching the surface bends visibly, near enough that the stepping
// arithmetic below cannot overflow.
constexpr double coordinate_limit = 0x1p40;

// Holds the product 2·k·minor in slanted: clamped ends can lie 2^41 apart, which lets it reach
// about 2^82, beyond 64 bits.
__extension__ using Wide = __int128;

struct Pixel64 {
  std::int64_t x;
  std::int64_t y;
};

// std::clamp lets NaN through, and converting NaN to an integer is undefined, so NaN goes to the
// upper limit first. Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
Pixel64 rounded(double x, double y) noexcept {
  const auto one = [](double v) {
    if (std::isnan(v)) v = coordinate_limit;
    return std::int64_t(std::round(std::clamp(v, -coordinate_limit, coordinate_limit)));
  };
  return {one(x), one(y)};
}

// The path as polylines in device space, one per sub-path or dash.
class Polylining {
 public:
  Polylining(Allocator& alloc, const StrokeOptions& options, bool dashed) noexcept
      : alloc_(alloc),
        dasher_{.pattern = options.dashes, .offset = options.dashOffset},
        sink_{alloc, polyline_, cursor_, dashed ? &dasher_ : nullptr, polylines_},
        tolerance_(std::fmax(options.tolerance, min_hairline_tolerance)) {}
  // When dashing, sink_ holds the address of this object's dasher_, so a copy would go on using
  // the original's.
  Polylining(const Polylining&) = delete;
  Polylining& operator=(const Polylining&) = delete;
  ~Polylining() {
    polyline_.release(alloc_);
    for (PointList& line : polylines_) line.release(alloc_);
    polylines_.release(alloc_);
  }

  std::span<const PointList> polylines() const noexcept { return polylines_.items(); }

  Result<void> walk(std::span<const PathNode> nodes) noexcept {
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      const PathNode& node = nodes[i];
      switch (node.tag) {
        case PathTag::move_to:
          TRY(endPolyline());
          // A move with nothing after it starts no polyline and so paints no pixel.
          if (i + 1 == nodes.size()) return {};
          TRY(moveTo(node.points[0]));
          break;
        case PathTag::line_to:
          TRY(lineTo(node.points[0]));
          break;
        case PathTag::curve_to: {
          if (cursor_.count == 0) return fail(Error::InvalidState);
          const CurveFlattener curve{cursor_.current(), node.points[0], node.points[1], node.points[2], tolerance_};
          DashPointSink points(sink_);
          TRY(curve.flatten(points));
          break;
        }
        case PathTag::close_path:
          // After a move the count is 1, so closing a lone point adds no line. The polyline is not
          // filed here: the next move or the end of the path does that.
          if (cursor_.count == 2 && cursor_.points[1] != cursor_.points[0]) TRY(lineTo(cursor_.points[0]));
          break;
      }
    }
    return endPolyline();
  }

 private:
  Result<void> endPolyline() noexcept {
    if (polyline_.len == 0) return {};
    // If the append fails, polyline_ keeps its points and the destructor releases them. Once filed
    // it must be emptied, or the same points would be released twice.
    TRY(polylines_.append(alloc_, polyline_));
    polyline_ = PointList{};
    return {};
  }

  Result<void> moveTo(Point p) noexcept {
    cursor_ = StrokeCursor{{p, p}, 1};
    if (sink_.dasher != nullptr) dasher_.restart();
    // A pattern that starts in a gap starts no polyline here.
    if (sink_.dasher == nullptr || dasher_.on) TRY(polyline_.insertScaled(alloc_, p));
    return {};
  }

  Result<void> lineTo(Point p) noexcept {
    Result<void> error;
    dashLineTo(sink_, error, p);
    return error;
  }

  Allocator& alloc_;
  StrokeCursor cursor_;
  PointList polyline_;
  Polylines polylines_;
  Dasher dasher_;
  DashSink sink_;
  double tolerance_;
};

class HairlinePainter {
 public:
  // An operator the integer compositor leaves out forces the float path, even when the options
  // don't ask for precision.
  HairlinePainter(Surface& surface, const Pattern& pattern, const StrokeOptions& options) noexcept
      : surface_(surface),
        pattern_(pattern),
        op_(options.op),
        precise_(options.precise || floatOnly(options.op)),
        aliased_(options.antiAlias == AntiAliasMode::none) {}

  void polyline(const PointList& line) noexcept {
    if (line.first == nullptr) return;
    Pixel64 from = rounded(line.first->x, line.first->y);
    if (line.first->next == nullptr) pixel(from.x, from.y, 255);
    for (const PointNode* node = line.first->next; node != nullptr; node = node->next) {
      const Pixel64 to = rounded(node->x, node->y);
      segment(from, to);
      from = to;
    }
  }

 private:
  bool insideColumns(std::int64_t x) const noexcept { return x >= 0 && x < surface_.width(); }
  bool insideRows(std::int64_t y) const noexcept { return y >= 0 && y < surface_.height(); }

  void pixel(std::int64_t x, std::int64_t y, std::uint8_t coverage) noexcept {
    if (!insideColumns(x) || !insideRows(y)) return;
    if (coverage == 255) {
      paint::span(op_, surface_, pattern_, std::int32_t(x), std::int32_t(y), 1, precise_);
    } else {
      paint::spanCoverage(op_, surface_, pattern_, std::int32_t(x), std::int32_t(y), 1, precise_, coverage);
    }
  }

  void segment(Pixel64 a, Pixel64 b) noexcept {
    // One end must lie in the columns and one end, perhaps the other, in the rows. On a 16 by 12
    // surface a line from (-5, -5) to (20, 20) is therefore dropped, though it crosses the
    // surface.
    if (!(insideColumns(a.x) || insideColumns(b.x)) || !(insideRows(a.y) || insideRows(b.y))) return;
    if (a.x == b.x) {
      const std::int64_t top = std::max<std::int64_t>(std::min(a.y, b.y), 0);
      const std::int64_t bottom = std::min<std::int64_t>(std::max(a.y, b.y), surface_.height() - 1);
      for (std::int64_t y = top; y <= bottom; ++y) pixel(a.x, y, 255);
      return;
    }
    if (a.y == b.y) {
      // This run skips the bounds check in pixel, so it relies on the test above: a.y is a valid
      // row and left does not exceed right. From x = -3 to 2 it becomes 0 to 2, length 3.
      const std::int64_t left = std::max<std::int64_t>(std::min(a.x, b.x), 0);
      const std::int64_t right = std::min<std::int64_t>(std::max(a.x, b.x), surface_.width() - 1);
      paint::span(op_, surface_, pattern_, std::int32_t(left), std::int32_t(a.y), std::size_t(right - left + 1),
                  precise_);
      return;
    }
    slanted(a, b);
  }

  // Steps along the major axis from the end with the smaller major
  // coordinate. Each step's pixel follows from the step's index alone, so
  // only the steps whose major coordinate lies on the surface are taken.
  void slanted(Pixel64 a, Pixel64 b) noexcept {
    // Neither difference is 0 here, since segment has handled straight runs, so major is at least
    // 1 and can be divided by.
    const bool x_major = std::abs(b.x - a.x) >= std::abs(b.y - a.y);
    const auto majorOf = [&](Pixel64 p) { return x_major ? p.x : p.y; };
    const auto minorOf = [&](Pixel64 p) { return x_major ? p.y : p.x; };
    if (majorOf(b) < majorOf(a)) std::swap(a, b);
    const std::int64_t major = majorOf(b) - majorOf(a);
    const std::int64_t minor_signed = minorOf(b) - minorOf(a);
    const std::int64_t minor = std::abs(minor_signed);
    const std::int64_t minor_step = minor_signed > 0 ? 1 : -1;
    const std::int64_t extent = x_major ? surface_.width() : surface_.height();
    // Starting at major coordinate -5, the first step taken is k = 5, which lands on 0.
    const std::int64_t first = std::max<std::int64_t>(0, -majorOf(a));
    const std::int64_t last = std::min<std::int64_t>(major, extent - 1 - majorOf(a));
    const auto plot = [&](std::int64_t k, std::int64_t minor_offset, std::uint8_t coverage) {
      const std::int64_t along = majorOf(a) + k;
      const std::int64_t across = minorOf(a) + minor_step * minor_offset;
      if (x_major) {
        pixel(along, across, coverage);
      } else {
        pixel(across, along, coverage);
      }
    };
    if (aliased_) {
      // Bresenham's error, starting at 2·minor − major and stepping when
      // above 0, has taken ceil(k·minor/major − 1/2) minor steps after k.
      for (std::int64_t k = first; k <= last; ++k) {
        const Wide steps = (Wide(2) * k * minor + major - 1) / (Wide(2) * major);
        plot(k, std::int64_t(steps), 255);
      }
      return;
    }
    // Both ends get full coverage and may lie off the surface, which pixel checks. The loop below
    // leaves them out so that they are not painted twice.
    plot(0, 0, 255);
    plot(major, minor, 255);
    // 65535 is the largest 16-bit fraction. On a diagonal, k = 1 then gives coverage 0 at minor
    // offset 0 and 255 at offset 1.
    const std::uint64_t gradient = minor == major ? 65535 : (std::uint64_t(minor) << 16) / std::uint64_t(major);
    for (std::int64_t k = std::max<std::int64_t>(first, 1); k <= std::min(last, major - 1); ++k) {
      const std::uint64_t total = std::uint64_t(k) * gradient;
      const std::uint64_t accumulator = total & 0xFFFF;
      const auto steps = std::int64_t(total >> 16);
      // The two coverages add up to 255. With gradient 19660, k = 4 gives total 78640: one whole
      // step and 13104 left over, so 204 on the nearer pixel and 51 on the next.
      plot(k, steps, std::uint8_t(255 - (accumulator >> 8)));
      plot(k, steps + 1, std::uint8_t(accumulator >> 8));
    }
  }

  Surface& surface_;
  const Pattern& pattern_;
  Operator op_;
  bool precise_;
  bool aliased_;
};

}  // namespace

Result<void> drawHairlines(Allocator& alloc, Surface& surface, const Pattern& pattern,
                           std::span<const PathNode> nodes, const StrokeOptions& options) noexcept {
  Polylining lines(alloc, options, dashesUsable(options.dashes));
  TRY(lines.walk(nodes));
  HairlinePainter painter(surface, pattern, options);
  for (const PointList& line : lines.polylines()) painter.polyline(line);
  return {};
}

}  // namespace nimbrel::raster
