// Gradients against cairo, an independent renderer of the same geometry:
// linear and two-circle radial gradients, padded at both ends, painted onto
// an ARGB surface. Both pick the same root of the radial quadratic.
//
// Divergences, all intended:
// - cairo interpolates straight colour, we interpolate premultiplied; the
//   stops here share one alpha, where the two agree.
// - cairo keeps stop colours in 16 bits and rounds its own way, so channels
//   may differ by up to 2.

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "base/Allocator.h"
#include "font/sprite/raster/Gradient.h"
#include "font/sprite/raster/Paint.h"

namespace nimbrel::raster {
namespace {

constexpr int width = 48;
constexpr int height = 40;

struct RandomStops {
  std::vector<GradientStop> ours;
  cairo_pattern_t* theirs;
};

// Coordinates on a quarter-pixel grid, which cairo's fixed point holds
// exactly.
double coordinate(std::mt19937& random, int low, int high) {
  // Both bounds are included: 0 to 48 draws a whole number from 0 to 192 and divides it by 4.
  return std::uniform_int_distribution<int>(4 * low, 4 * high)(random) / 4.0;
}

// Gives the same stops to the cairo pattern and to our list. The single alpha is drawn before the
// loop and is fully opaque in about one round of five; the other rounds use a random one.
void addStops(std::mt19937& random, cairo_pattern_t* pattern, std::vector<GradientStop>& stops) {
  std::uniform_real_distribution<float> unit(0, 1);
  const float alpha = std::uniform_int_distribution<int>(0, 4)(random) == 0 ? 1.0f : unit(random);
  const int count = std::uniform_int_distribution<int>(2, 5)(random);
  std::vector<float> offsets;
  for (int i = 0; i < count; ++i) offsets.push_back(unit(random));
  // Sorted before either side sees them, so both receive the stops in the same order.
  std::sort(offsets.begin(), offsets.end());
  for (const float offset : offsets) {
    // Separate statements fix the order of the draws; as arguments of one call they could be
    // evaluated in any order.
    const float r = unit(random);
    const float g = unit(random);
    const float b = unit(random);
    cairo_pattern_add_color_stop_rgba(pattern, offset, r, g, b, alpha);
    stops.push_back({{r, g, b, alpha, ColorSpace::linear}, offset});
  }
  // Matches clampParameter, which holds parameters outside 0..1 at the nearer end.
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
}

std::vector<std::uint32_t> cairoPixels(cairo_pattern_t* pattern) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source(cr, pattern);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  // Cairo requires a flush before the pixel memory is read directly.
  cairo_surface_flush(surface);
  std::vector<std::uint32_t> pixels(std::size_t(width * height));
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  // Copied row by row because cairo chooses the stride, which may be larger than width * 4.
  for (int y = 0; y < height; ++y) std::memcpy(&pixels[std::size_t(y * width)], data + y * stride, width * 4);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return pixels;
}

std::vector<std::uint32_t> ourPixels(const Gradient& gradient) {
  Surface surface = Surface::init(heapAllocator(), PixelFormat::argb, width, height).value();
  for (int y = 0; y < height; ++y) {
    // Operator::src replaces the destination, like CAIRO_OPERATOR_SOURCE above, so neither result
    // depends on what the surface held.
    paint::span(Operator::src, surface, Pattern::ofGradient(gradient), 0, y, width, false);
  }
  std::vector<std::uint32_t> pixels(std::size_t(width * height));
  // One copy takes the whole image, which relies on our rows of 48 · 4 = 192 bytes following each
  // other without gaps.
  std::memcpy(pixels.data(), surface.bytes().data(), pixels.size() * 4);
  surface.deinit(heapAllocator());
  return pixels;
}

// The largest difference in any 8-bit channel of any pixel, alpha included; 0 means identical
// images. Both lists must have the same length, as only the size of the first is checked.
int worstChannel(const std::vector<std::uint32_t>& ours, const std::vector<std::uint32_t>& theirs) {
  int worst = 0;
  for (std::size_t i = 0; i < ours.size(); ++i) {
    for (unsigned shift = 0; shift < 32; shift += 8) {
      // The bytes are converted to int before subtracting, since an unsigned difference would
      // wrap: 0x7E against 0x80 must count as 2.
      worst = std::max(worst, std::abs(int(ours[i] >> shift & 0xFF) - int(theirs[i] >> shift & 0xFF)));
    }
  }
  return worst;
}

constexpr int rounds = 60;

TEST(RasterGradientCairo, LinearWithinTwoOfCairo) {
  // The fixed seed repeats the same rounds on every run, so the round number in a failure message
  // is enough to find the case again.
  std::mt19937 random(471);
  for (int round = 0; round < rounds; ++round) {
    // Points may lie up to 10 pixels outside the surface, so the visible part can hold the ramp,
    // the padding or both.
    const Point start{coordinate(random, -10, width + 10), coordinate(random, -10, height + 10)};
    const Point end{coordinate(random, -10, width + 10), coordinate(random, -10, height + 10)};
    cairo_pattern_t* pattern = cairo_pattern_create_linear(start.x, start.y, end.x, end.y);
    std::vector<GradientStop> stops;
    addStops(random, pattern, stops);
    const Gradient gradient = Gradient::linear(start, end, stops);
    EXPECT_LE(worstChannel(ourPixels(gradient), cairoPixels(pattern)), 2) << "round " << round;
    cairo_pattern_destroy(pattern);
  }
}

TEST(RasterGradientCairo, TwoCircleRadialWithinTwoOfCairo) {
  std::mt19937 random(472);
  std::size_t uncoloured = 0;
  for (int round = 0; round < rounds; ++round) {
    const Point c0{coordinate(random, 0, width), coordinate(random, 0, height)};
    const Point c1{coordinate(random, 0, width), coordinate(random, 0, height)};
    const double r0 = coordinate(random, 0, 20);
    // At least 1, so the two radii are never both zero, a case sampleRadial leaves uncoloured.
    const double r1 = coordinate(random, 1, 40);
    cairo_pattern_t* pattern = cairo_pattern_create_radial(c0.x, c0.y, r0, c1.x, c1.y, r1);
    std::vector<GradientStop> stops;
    addStops(random, pattern, stops);
    const Gradient gradient = Gradient::radial(c0, r0, c1, r1, stops);
    const std::vector<std::uint32_t> theirs = cairoPixels(pattern);
    // The limit also holds for pixels no circle reaches: colouring one of them, or missing one
    // that cairo paints, shows up as a large difference unless the colour is nearly transparent.
    EXPECT_LE(worstChannel(ourPixels(gradient), theirs), 2) << "round " << round << ": " << c0.x << "," << c0.y << " r "
                                                            << r0 << " to " << c1.x << "," << c1.y << " r " << r1;
    // Counted in cairo's image, so the check after the loop does not depend on our own root
    // search.
    uncoloured += std::size_t(std::count(theirs.begin(), theirs.end(), 0u));
    cairo_pattern_destroy(pattern);
  }
  EXPECT_GT(uncoloured, 0u) << "some cones leave pixels without a circle";
}

}  // namespace
}  // namespace nimbrel::raster
