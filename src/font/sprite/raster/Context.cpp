/*
 * Hands the drawing state to the fill and stroke routines and settles what they paint with.
 * Setting a gradient rewrites its transform from the transformation in force at that moment, so
 * changing the transformation later leaves the gradient where it was. Dithering is applied late
 * instead: each fill or stroke asks for the paint afresh, so the dither mode set by then decides
 * it.
 */
#include "font/sprite/raster/Context.h"

#include <optional>

namespace nimbrel::raster {

namespace {

// Colour formats dither at full depth; alpha formats at their own.
std::uint8_t ditherDepth(PixelFormat format) noexcept {
  const unsigned bits = alphaBits(format);
  return std::uint8_t(bits == 0 ? 8 : bits);
}

std::optional<Transformation> inverse(const Transformation& t) noexcept {
  // Without b and c the axes are independent, and a zero scale on either one makes the map
  // irreversible, so it is caught before the divisions.
  if (t.b == 0 && t.c == 0) {
    if (t.a == 0 || t.d == 0) return std::nullopt;
    if (t.a == 1 && t.d == 1) return Transformation{1, 0, 0, 1, -t.tx, -t.ty};
    return Transformation{1 / t.a, 0, 0, 1 / t.d, -t.tx / t.a, -t.ty / t.d};
  }
  const double det = t.a * t.d - t.b * t.c;
  if (det == 0) return std::nullopt;
  return Transformation{t.d / det,  -t.b / det, -t.c / det, t.a / det, (t.b * t.ty - t.d * t.tx) / det,
                        (t.c * t.tx - t.a * t.ty) / det};
}

}  // namespace

void Context::setSource(Gradient& gradient) noexcept {
  const std::optional<Transformation> placed = inverse(transformation);
  if (!placed) return;
  // The pattern refers to this very gradient, not to a copy, so the gradient must outlive its use
  // as the source.
  gradient.setTransform(*placed);
  source = Pattern::ofGradient(gradient);
}

Pattern Context::paint() const noexcept {
  if (dither == DitherMode::none) return source;
  const std::uint8_t depth = ditherDepth(surface.format());
  switch (source.kind) {
    case Pattern::Kind::pixel:
      return Pattern::ofDither(Dither::ofPixel(source.payload.pixel, dither, depth));
    case Pattern::Kind::gradient:
      return Pattern::ofDither(Dither::ofGradient(*source.payload.gradient, dither, depth));
    case Pattern::Kind::dither:
      return source;
  }
  return source;
}

Result<void> Context::fill() noexcept {
  // The path's points were placed as they were added, so no transformation goes along here; a
  // stroke needs one for its pen.
  return fillPath(allocator, surface, paint(), path.nodes(),
                  FillOptions{.tolerance = tolerance,
                              .antiAlias = anti_aliasing,
                              .fillRule = fill_rule,
                              .op = op,
                              .precise = precise});
}

Result<void> Context::stroke() noexcept {
  return strokePath(allocator, surface, paint(), path.nodes(),
                    StrokeOptions{.dashes = dashes,
                                  .dashOffset = dash_offset,
                                  .lineWidth = line_width,
                                  .miterLimit = miter_limit,
                                  .tolerance = tolerance,
                                  .transformation = transformation,
                                  .antiAlias = anti_aliasing,
                                  .lineCap = line_cap,
                                  .lineJoin = line_join,
                                  .op = op,
                                  .precise = precise,
                                  .hairline = hairline});
}

}  // namespace nimbrel::raster
