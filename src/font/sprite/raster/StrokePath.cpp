/*
 * Checks the options, then either hands the nodes to the hairline drawer or walks them into a
 * polygon and fills it. strokePath owns the pen and the polygon while strokeOutline does the steps
 * that can fail, so an early return there still reaches both releases.
 */
#include "font/sprite/raster/Hairline.h"
#include "font/sprite/raster/Stroke.h"
#include "font/sprite/raster/Stroker.h"

namespace nimbrel::raster {

namespace {

Result<void> strokeOutline(Allocator& alloc, Surface& surface, const Pattern& pattern,
                           std::span<const PathNode> nodes, const StrokeOptions& options, Pen& pen,
                           Polygon& outline) noexcept {
  const StrokeSettings settings = StrokeSettings::of(options, surface.format());
  // The pen is built only for round caps or joins; otherwise the stroker receives it
  // uninitialised.
  if (settings.cap == LineCap::round || settings.join == LineJoin::round) {
    TRY(pen.init(settings.transformation, settings.lineWidth, settings.tolerance, alloc));
  }
  {
    Stroker stroker(alloc, settings, pen, outline);
    TRY(stroker.walk(nodes));
  }
  // Non-zero winding keeps overlapping pieces of the outline painted where even-odd would leave
  // holes.
  return fillPolygon(alloc, surface, pattern, outline, FillRule::non_zero, options.op, options.precise,
                     options.antiAlias);
}

}  // namespace

Result<void> strokePath(Allocator& alloc, Surface& surface, const Pattern& pattern, std::span<const PathNode> nodes,
                        const StrokeOptions& options) noexcept {
  if (!options.transformation.invertible()) return fail(Error::InvalidMatrix);
  if (nodes.empty()) return {};
  if (options.hairline) return drawHairlines(alloc, surface, pattern, nodes, options);
  Pen pen;
  // An alpha1 surface counts as aliased whatever the option says.
  const bool aliased = options.antiAlias == AntiAliasMode::none || surface.format() == PixelFormat::alpha1;
  Polygon outline(aliased ? 1 : 4);
  const auto result = strokeOutline(alloc, surface, pattern, nodes, options, pen, outline);
  outline.release(alloc);
  pen.release(alloc);
  return result;
}

}  // namespace nimbrel::raster
