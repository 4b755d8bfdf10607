/*
 * Tests gradients along the path a pixel takes: its parameter from sample, the stops that
 * findStops puts around it, the mixing in shadeInt and shadeFloat, and the run functions that join
 * these steps. Most expected values are worked out by hand from the geometry, with pixel centres
 * at half coordinates. The makers sort and borrow the vector they are given, so each test keeps
 * its vector alive beside the gradient; several gradients may share one, because sorting a sorted
 * list changes nothing. Shading tests fill all lanes with one pair and read lane 0.
 */
#include "font/sprite/raster/Gradient.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace nimbrel::raster {
namespace {

constexpr double pi = std::numbers::pi;

Color rgba(float r, float g, float b, float a) { return {r, g, b, a, ColorSpace::linear}; }

const Color red = rgba(1, 0, 0, 1);
const Color blue = rgba(0, 0, 1, 1);
// Has a red channel but no alpha, so any red in a mix shows that the colour was not weighted by
// its alpha.
const Color transparent_red = rgba(1, 0, 0, 0);

// Two opaque stops, so that t reads off the red channel.
std::vector<GradientStop> blackToWhite() { return {{rgba(0, 0, 0, 1), 0}, {rgba(1, 1, 1, 1), 1}}; }

TEST(RasterGradient, LinearParameterRunsAlongTheAxisAndPads) {
  std::vector<GradientStop> stops = blackToWhite();
  const Gradient gradient = Gradient::linear({0, 0}, {10, 0}, stops);
  // The centre of pixel 0 is at 0.5, and 0.5 / 10 = 0.05.
  EXPECT_FLOAT_EQ(gradient.sample(0, 0), 0.05f);
  EXPECT_FLOAT_EQ(gradient.sample(9, 0), 0.95f);
  EXPECT_FLOAT_EQ(gradient.sample(4, 7), 0.45f) << "constant across the axis";
  // The centre is at -2.5, which gives -0.25 before clamping. The clamp returns exactly 0, so an
  // exact comparison is possible.
  EXPECT_EQ(gradient.sample(-3, 0), 0) << "left of the start";
  EXPECT_EQ(gradient.sample(12, 0), 1) << "right of the end";

  const Gradient coincident = Gradient::linear({3, 3}, {3, 3}, stops);
  // The shared point itself gets no colour either, since the axis has length zero whatever pixel
  // is asked for.
  EXPECT_EQ(coincident.sample(3, 3), -1);
  EXPECT_EQ(coincident.sample(0, 0), -1);
}

TEST(RasterGradient, TheTransformationMapsPixelCentres) {
  std::vector<GradientStop> stops = blackToWhite();
  // Pixel x lands at 2x + 1 (centre 2x + 2) in gradient space.
  const Gradient gradient = Gradient::linear({0, 0}, {40, 0}, stops, {2, 0, 0, 1, 1, 0});
  EXPECT_FLOAT_EQ(gradient.sample(0, 0), 2.0f / 40);
  // The half pixel is added before the transformation: 2 · 9.5 + 1 = 20. Adding it afterwards
  // would give 19.5.
  EXPECT_FLOAT_EQ(gradient.sample(9, 0), 20.0f / 40);
}

TEST(RasterGradient, RadialWithoutRadiiOrRootsIsTransparent) {
  std::vector<GradientStop> stops = blackToWhite();
  const Gradient point = Gradient::radial({5, 5}, 0, {8, 5}, 0, stops);
  EXPECT_EQ(point.sample(5, 5), -1);
  EXPECT_EQ(point.sample(0, 0), -1);
  // Two equal circles side by side sweep a band; above it no circle passes.
  const Gradient band = Gradient::radial({0, 0}, 2, {10, 0}, 2, stops);
  // The circles cover only heights from -2 to 2, and this centre is at 10.5. The discriminant is
  // 45² - 126.5 · 100, which is negative.
  EXPECT_EQ(band.sample(4, 10), -1);
  // The circle centred at 10t passes through (4.5, 0.5) when 10t = 4.5 ± √3.75, so t is about
  // 0.256 or 0.644; both have radius 2 and the larger must win.
  EXPECT_FLOAT_EQ(band.sample(4, 0), float((4.5 + std::sqrt(4 - 0.25)) / 10)) << "the larger root";
  // A cone whose apex lies beyond the start: points behind the apex would
  // need circles of negative radius.
  const Gradient cone = Gradient::radial({0, 0}, 4, {4, 0}, 2, stops);
  // The radius 4 - 2t reaches zero at t = 2. The roots here are about 13.2 and 5.8, both beyond
  // it, so neither counts.
  EXPECT_EQ(cone.sample(30, 0), -1);
}

TEST(RasterGradient, ConcentricRadialIsTheDistanceFromTheCentre) {
  std::vector<GradientStop> stops = blackToWhite();
  const Gradient gradient = Gradient::radial({0.5, 0.5}, 0, {0.5, 0.5}, 10, stops);
  EXPECT_FLOAT_EQ(gradient.sample(0, 0), 0);
  // A 3-4-5 triangle: distance 5 of radius 10. The first root is -0.5 and is refused for its
  // negative radius, so this also tests the fallback to the second root.
  EXPECT_FLOAT_EQ(gradient.sample(3, 4), 0.5f);
  EXPECT_FLOAT_EQ(gradient.sample(-6, 8), 1);
  // The distance is about 28.3, so the parameter of 2.83 is clamped.
  EXPECT_EQ(gradient.sample(20, 20), 1) << "padded";
}

TEST(RasterGradient, RadialWithEqualRadiusAndDistanceTakesTheLinearRoot) {
  // centre distance equals radius change: the quadratic is linear.
  std::vector<GradientStop> stops = blackToWhite();
  // These whole and half values are exact in double, so a is exactly 0 and the sample takes the
  // branch without a square root.
  const Gradient gradient = Gradient::radial({0.5, 0.5}, 1, {4.5, 0.5}, 5, stops);
  // On the axis at distance d from c0: circle at t passes when d - 4t = 1 + 4t.
  EXPECT_FLOAT_EQ(gradient.sample(2, 0), float((2.0 - 1) / 8));
}

// The sweep parameter is the angle from the start direction, read by turning
// the offset back by the start angle.
TEST(RasterGradient, SweepFollowsTheAngle) {
  std::vector<GradientStop> stops = blackToWhite();
  // The centre of pixel (10, 10), so offsets to other pixels are whole numbers and the axis
  // directions come out exact.
  const Point centre{10.5, 10.5};
  const Gradient straight = Gradient::sweep(centre, 0, stops);
  EXPECT_FLOAT_EQ(straight.sample(15, 10), 0) << "positive x axis";
  EXPECT_FLOAT_EQ(straight.sample(10, 15), 0.25f) << "a quarter turn, towards positive y";
  EXPECT_FLOAT_EQ(straight.sample(5, 10), 0.5f);
  EXPECT_FLOAT_EQ(straight.sample(10, 5), 0.75f);
  // The offset is (10, -1), an angle of about -0.1 that must wrap to 0.984, near the end of the
  // turn and not near its start.
  EXPECT_GT(straight.sample(20, 9), 0.98f) << "just below the axis";
  EXPECT_LT(straight.sample(20, 9), 1.0f);

  // A start of 3π puts the difference between -4π and -2π, more than a turn below zero, so adding
  // one turn without reducing first would not be enough.
  for (const double start : {0.0, 0.7, -2.0, 3 * pi}) {
    const Gradient gradient = Gradient::sweep(centre, start, stops);
    for (int y = 0; y < 21; y += 3) {
      for (int x = 0; x < 21; x += 2) {
        const double dx = x + 0.5 - centre.x;
        const double dy = y + 0.5 - centre.y;
        if (dx == 0 && dy == 0) continue;
        double turned =
            std::atan2(-dx * std::sin(start) + dy * std::cos(start), dx * std::cos(start) + dy * std::sin(start));
        // atan2 returns at most half a turn either way, so a single added turn is enough here,
        // where the start angle was already taken out by the rotation.
        if (turned < 0) turned += 2 * pi;
        const double expected = turned / (2 * pi);
        // 0 and a full turn are the same direction.
        const double distance = std::fabs(gradient.sample(x, y) - expected);
        // A result of 0.9999999 against an expected 0 is only 1e-7 away when measured the other
        // way round.
        EXPECT_LT(std::fmin(distance, 1 - distance), 1e-6) << start << " at " << x << "," << y;
      }
    }
  }
}

struct StopCase {
  float t;
  Color start;
  Color end;
  float factor;
  const char* reason;
};

TEST(RasterGradient, FindStops) {
  const Color a = rgba(0.1f, 0, 0, 1);
  const Color b = rgba(0.2f, 0, 0, 1);
  const Color c = rgba(0.3f, 0, 0, 1);
  const Color d = rgba(0.4f, 0, 0, 1);
  // Listed in order because findStops does not sort. The two stops at 0.4 form a hard change from
  // b to c.
  const std::vector<GradientStop> stops = {{a, 0.2f}, {b, 0.4f}, {c, 0.4f}, {d, 0.8f}};
  // At t 0.4 and 0.8 the first probe, index 4 / 2 = 2, already fits, since both lie in the closed
  // interval from c to d; hence factors 0 and 1 on the same pair.
  const StopCase cases[] = {
      {-1, {}, {}, 0, "no colour"},
      {std::numeric_limits<float>::quiet_NaN(), {}, {}, 0, "NaN: no colour"},
      {0.1f, a, a, 0.5f, "below the first stop: its colour"},
      {0, a, a, 0, "at zero, below the first stop"},
      {0.2f, a, b, 0, "exactly the first stop"},
      {0.3f, a, b, 0.5f, "between the first two"},
      {0.4f, c, d, 0, "equal offsets: the search lands on the later stop"},
      {0.6f, c, d, 0.5f, "after the hard change"},
      {0.8f, c, d, 1, "exactly the last stop, as an end"},
      {0.9f, d, d, 0.1f, "above the last stop: its colour"},
      {1.5f, d, d, 0.2f, "t above 1 counts as 1"},
  };
  // The factor is compared with a tolerance because values such as (0.3 - 0.2) / 0.2 are not exact
  // in float.
  for (const StopCase& sc : cases) {
    const StopPair pair = Gradient::findStops(stops, sc.t);
    EXPECT_EQ(pair.start, sc.start) << sc.reason;
    EXPECT_EQ(pair.end, sc.end) << sc.reason;
    EXPECT_NEAR(pair.factor, sc.factor, 1e-6f) << sc.reason;
  }
  const StopPair empty = Gradient::findStops({}, 0.5f);
  EXPECT_EQ(empty.start, Color{});
  EXPECT_EQ(empty.end, Color{});
}

// Every t equal to a stop's offset gives exactly that stop's colour, among
// many stops.
TEST(RasterGradient, ExactHitsGiveTheStopColour) {
  std::vector<GradientStop> stops;
  // The squares make every gap different, from 1/144 up to 23/144, so a factor divided by the
  // wrong gap would show.
  for (int i = 0; i < 13; ++i) stops.push_back({rgba(float(i) / 12, 0, 0, 1), float(i * i) / 144});
  for (const GradientStop& stop : stops) {
    const StopPair pair = Gradient::findStops(stops, stop.offset);
    // A hit may come back as the start with factor 0 or as the end with factor 1, so the pair is
    // mixed before comparing. Stop 6 is the first probe and gives factor 0; stop 7 ends that same
    // interval and gives factor 1.
    const float red_channel = pair.start.c0 + pair.factor * (pair.end.c0 - pair.start.c0);
    EXPECT_FLOAT_EQ(red_channel, stop.color.c0) << stop.offset;
  }
}

TEST(RasterGradient, MakersSortStopsKeepingEqualOffsetsInOrder) {
  // Blue comes before red at 0.5, and that order must survive the sort although both move to new
  // places.
  std::vector<GradientStop> stops = {{red, 0.9f}, {blue, 0.5f}, {transparent_red, 0.1f}, {red, 0.5f}};
  const Gradient gradient = Gradient::linear({0, 0}, {1, 0}, stops);
  ASSERT_EQ(gradient.stops().size(), 4u);
  EXPECT_EQ(gradient.stops()[0].offset, 0.1f);
  EXPECT_EQ(gradient.stops()[1].color, blue);
  EXPECT_EQ(gradient.stops()[2].color, red);
  EXPECT_EQ(gradient.stops()[3].offset, 0.9f);
}

// One pair in every lane.
struct Shaded {
  IntBatch integer;
  FloatBatch floating;
};

Shaded shadeOne(Interpolation interpolation, const Color& start, const Color& end, float factor) {
  ColorLanes starts;
  ColorLanes ends;
  FactorLanes factors;
  // All lanes are filled because both shading functions read all of them, whichever lane a test
  // looks at.
  starts.fill(start);
  ends.fill(end);
  factors.fill(factor);
  Shaded result;
  Gradient::shadeInt(result.integer, interpolation, starts, ends, factors);
  Gradient::shadeFloat(result.floating, interpolation, starts, ends, factors);
  return result;
}

TEST(RasterGradient, PremultipliedInterpolationIgnoresTheColourOfTransparency) {
  // Alpha mixes to 0.5. Premultiplied, red is 1 · 0 at one end and 0 at the other, while blue runs
  // from 0 to 1 and reaches 0.5, which divided by alpha gives 1 again.
  const Shaded mid = shadeOne({}, transparent_red, blue, 0.5f);
  EXPECT_FLOAT_EQ(mid.floating.planes[alpha_plane][0], 0.5f);
  EXPECT_FLOAT_EQ(mid.floating.planes[red_plane][0], 0);
  EXPECT_FLOAT_EQ(mid.floating.planes[blue_plane][0], 1) << "straight: pure blue";
  EXPECT_EQ(mid.integer.planes[alpha_plane][0], 128) << "127.5 rounds away from zero";
  EXPECT_EQ(mid.integer.planes[red_plane][0], 0);
  EXPECT_EQ(mid.integer.planes[blue_plane][0], 128) << "premultiplied";
}

TEST(RasterGradient, HueMethodsPickTheWayRound) {
  const Color from{350, 1, 0.5f, 1, ColorSpace::hsl};
  const Color to{10, 1, 0.5f, 1, ColorSpace::hsl};
  // The difference is -340, so the end hue becomes 370; halfway is 360, which is reduced to 0.
  const Shaded shorter = shadeOne({InterpolationSpace::hsl, HueMethod::shorter}, from, to, 0.5f);
  EXPECT_NEAR(shorter.floating.planes[red_plane][0], 1, 1e-5f) << "through hue 0: red";
  EXPECT_NEAR(shorter.floating.planes[green_plane][0], 0, 1e-5f);
  EXPECT_NEAR(shorter.floating.planes[blue_plane][0], 0, 1e-5f);
  EXPECT_EQ(shorter.integer.planes[red_plane][0], 255);
  // A difference of -340 is already the long way round, so neither hue is moved and halfway is
  // 180.
  const Shaded longer = shadeOne({InterpolationSpace::hsl, HueMethod::longer}, from, to, 0.5f);
  EXPECT_NEAR(longer.floating.planes[red_plane][0], 0, 1e-5f) << "through hue 180: cyan";
  EXPECT_NEAR(longer.floating.planes[green_plane][0], 1, 1e-5f);
  EXPECT_NEAR(longer.floating.planes[blue_plane][0], 1, 1e-5f);

  // From 90 to 270 the two halves of the wheel meet at 0 or 180.
  const Color yellowish{90, 1, 0.5f, 1, ColorSpace::hsl};
  const Color violet{270, 1, 0.5f, 1, ColorSpace::hsl};
  const auto hueAt = [&](HueMethod method) {
    // Binding the reference to a member of the returned temporary keeps the whole object alive
    // until the lambda ends.
    const FloatBatch& f = shadeOne({InterpolationSpace::hsl, method}, yellowish, violet, 0.5f).floating;
    return rgbToHsl(f.planes[0][0], f.planes[1][0], f.planes[2][0])[0];
  };
  EXPECT_NEAR(hueAt(HueMethod::increasing), 180, 1e-3f);
  // The start hue is raised to 450, halfway to 270 is 360, and that is reduced to 0.
  EXPECT_NEAR(hueAt(HueMethod::decreasing), 0, 1e-3f);
}

TEST(RasterGradient, GammaInterpolationMixesEncodedValues) {
  // Black to white mixed halfway in the gamma space is 0.5 there, 0.5^2.2
  // in the working space.
  const Shaded mid =
      shadeOne({InterpolationSpace::gamma, HueMethod::shorter}, rgba(0, 0, 0, 1), rgba(1, 1, 1, 1), 0.5f);
  EXPECT_NEAR(mid.floating.planes[green_plane][0], 0.2176376f, 1e-6f);
  EXPECT_EQ(mid.integer.planes[green_plane][0], 55) << "round(255 · 0.2176) = 55";
  // A half-transparent result is premultiplied in integers after rounding.
  const Shaded faded =
      shadeOne({InterpolationSpace::gamma, HueMethod::shorter}, rgba(1, 1, 1, 0.5f), rgba(1, 1, 1, 0.5f), 0.3f);
  // With equal ends the factor changes nothing: alpha stays 0.5, and 127.5 rounds to 128 before it
  // is used to scale the colour.
  EXPECT_EQ(faded.integer.planes[alpha_plane][0], 128);
  EXPECT_EQ(faded.integer.planes[red_plane][0], 128) << "255 · 128 / 255";
  EXPECT_FLOAT_EQ(faded.floating.planes[red_plane][0], 1) << "straight";
}

TEST(RasterGradient, RunFormsShadeOnlyTheirPixels) {
  std::vector<GradientStop> stops = blackToWhite();
  const Gradient gradient = Gradient::linear({0, 0}, {16, 0}, stops);
  IntBatch integer;
  // Covers the centres 4.5, 5.5 and 6.5, so the first lane is 4.5 / 16 = 0.28125, or 72 as a byte.
  gradient.shadeRunInt(integer, 4, 0, 3);
  FloatBatch floating;
  gradient.shadeRunFloat(floating, 4, 0, 3);
  // Goes over every lane, not just the three shaded ones, since the rest must be cleared too.
  for (std::size_t i = 0; i < batch_size; ++i) {
    const float expected = i < 3 ? (4.5f + float(i)) / 16 : 0;
    EXPECT_FLOAT_EQ(floating.planes[red_plane][i], expected) << i;
    EXPECT_EQ(floating.planes[alpha_plane][i], i < 3 ? 1 : 0) << i;
    EXPECT_EQ(integer.planes[red_plane][i], std::uint16_t(std::round(expected * 255))) << i;
  }
  std::vector<GradientStop> empty;
  const Gradient stopless = Gradient::linear({0, 0}, {16, 0}, empty);
  // The batch still holds the previous run, so the comparison also shows that shading overwrites
  // every lane.
  stopless.shadeRunInt(integer, 0, 0, 16);
  EXPECT_EQ(integer, IntBatch{}) << "no stops: transparent";
}

}  // namespace
}  // namespace nimbrel::raster
