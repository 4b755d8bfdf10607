/*
 * Turns a path into a polygon and hands it to one of three fill routines, chosen by anti-aliasing
 * mode. A path with an open contour is refused before anything is plotted, and a plotting error
 * skips the fill, so neither touches the surface. The polygon's scale has to match the routine
 * that later reads it: 1 for aliased fills, 4 for the sampled ones.
 */
#include <algorithm>
#include <cmath>

#include "font/sprite/raster/CurveFlattener.h"
#include "font/sprite/raster/Fill.h"
#include "font/sprite/raster/PolygonPlotter.h"

namespace nimbrel::raster {

namespace {

constexpr double min_tolerance = 0.001;

// Every contour must end with close_path before the next move_to and at the
// end of the path.
bool everyContourClosed(std::span<const PathNode> nodes) noexcept {
  // Needs at least one node; fillPath has already dealt with an empty path. A lone move_to leaves
  // this false and is refused.
  bool closed = nodes.front().tag == PathTag::close_path;
  for (const PathNode& node : nodes.subspan(1)) {
    switch (node.tag) {
      case PathTag::line_to:
      case PathTag::curve_to:
        closed = false;
        break;
      case PathTag::close_path:
        closed = true;
        break;
      case PathTag::move_to:
        if (!closed) return false;
        break;
    }
  }
  return closed;
}

Result<void> plot(PolygonPlotter& plotter, std::span<const PathNode> nodes, double tolerance) noexcept {
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const PathNode& node = nodes[i];
    const auto recorded = plotter.recorded();
    switch (node.tag) {
      case PathTag::move_to:
        // A move_to at the very end starts no contour, so it is ignored.
        if (i + 1 == nodes.size()) return {};
        plotter.moveTo(node.points[0]);
        break;
      case PathTag::line_to:
        TRY(plotter.lineTo(node.points[0]));
        break;
      case PathTag::curve_to: {
        // A curve starts at the last recorded point, so a path that begins with a curve has no
        // start and fails.
        if (recorded.empty()) return fail(Error::InvalidState);
        const CurveFlattener curve{recorded.back(), node.points[0], node.points[1], node.points[2], tolerance};
        TRY(curve.flatten(plotter));
        break;
      }
      case PathTag::close_path:
        if (recorded.size() >= 3 && recorded.back() != recorded.front()) TRY(plotter.lineTo(recorded.front()));
        break;
    }
  }
  return {};
}

}  // namespace

Result<void> fillPath(Allocator& alloc, Surface& surface, const Pattern& pattern, std::span<const PathNode> nodes,
                      const FillOptions& options) noexcept {
  if (nodes.empty()) return {};
  if (!everyContourClosed(nodes)) return fail(Error::PathNotClosed);
  // Must agree with the alpha1 override in fillPolygon, or the polygon would be plotted at one
  // scale and filled at another.
  const bool aliased = options.antiAlias == AntiAliasMode::none || surface.format() == PixelFormat::alpha1;
  Polygon polygon(aliased ? 1 : 4);
  PolygonPlotter plotter(polygon, alloc);
  // When one argument is NaN, fmax returns the other, so a NaN tolerance becomes min_tolerance.
  auto result = plot(plotter, nodes, std::fmax(options.tolerance, min_tolerance));
  if (result) {
    result = fillPolygon(alloc, surface, pattern, polygon, options.fillRule, options.op, options.precise,
                         options.antiAlias);
  }
  polygon.release(alloc);
  return result;
}

Result<void> fillPolygon(Allocator& alloc, Surface& surface, const Pattern& pattern, Polygon& polygon, FillRule rule,
                         Operator op, bool precise, AntiAliasMode mode) noexcept {
  precise = precise || floatOnly(op);
  if (surface.format() == PixelFormat::alpha1) mode = AntiAliasMode::none;
  switch (mode) {
    case AntiAliasMode::none:
      return fillAliased(alloc, surface, pattern, polygon, rule, op, precise);
    case AntiAliasMode::span:
    case AntiAliasMode::span_alt:
      return fillSupersampled(alloc, surface, pattern, polygon, rule, op, precise);
    case AntiAliasMode::mask:
      return fillViaMask(alloc, surface, pattern, polygon, rule, op, precise);
  }
  return {};
}

}  // namespace nimbrel::raster
