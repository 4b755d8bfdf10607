/*
 * Checks the colour conversions against values worked out by hand: a spec turned into a colour, a
 * colour into working values, RGB to HSL and back, and batches converted with one colour per lane.
 * The table tests loop over rows that carry a reason, printed when a row fails. Each test builds
 * its own inputs, so the order in which they run does not matter. Computed channels are compared
 * with room for float rounding, while the space tag, the unused lanes and the power function are
 * compared exactly.
 */
#include "font/sprite/raster/Color.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace nimbrel::raster {
namespace {

using Kind = ColorSpec::Kind;

constexpr float nan = std::numeric_limits<float>::quiet_NaN();

// The four spec values mean red, green, blue, alpha or hue, saturation, lightness, alpha,
// depending on the kind beside them.
struct SpecCase {
  ColorSpec spec;
  Color expected;
  const char* reason;
};

// The kinds without an alpha give alpha 1 whatever the fourth value says. NaN becomes 1 in a
// colour or alpha channel but 0 as a hue. Wrapping leaves 360 itself alone: 400 becomes 40 and 720
// becomes 0, yet 360 stays 360.
TEST(RasterColor, FromSpecClampsAndNormalises) {
  const SpecCase cases[] = {
      {{{1.5f, -0.2f, 0.5f, 0.3f}, Kind::rgb}, {1, 0, 0.5f, 1, ColorSpace::linear}, "clamped, alpha ignored"},
      {{{0.2f, nan, 0.4f, 0}, Kind::rgba}, {0.2f, 1, 0.4f, 0, ColorSpace::linear}, "NaN becomes 1"},
      {{{0.1f, 0.2f, 0.3f, nan}, Kind::rgba}, {0.1f, 0.2f, 0.3f, 1, ColorSpace::linear}, "NaN alpha becomes 1"},
      {{{0.5f, 2, 0.5f, 0.25f}, Kind::gamma_rgb}, {0.5f, 1, 0.5f, 1, ColorSpace::gamma}, "gamma, opaque"},
      {{{0.5f, 0.5f, 0.5f, 0.25f}, Kind::gamma_rgba}, {0.5f, 0.5f, 0.5f, 0.25f, ColorSpace::gamma}, "gamma alpha"},
      {{{720, 1, 0.5f, 0}, Kind::hsl}, {0, 1, 0.5f, 1, ColorSpace::hsl}, "hue 720 wraps to 0"},
      {{{-30, 1, 0.5f, 0}, Kind::hsl}, {330, 1, 0.5f, 1, ColorSpace::hsl}, "hue -30 wraps to 330"},
      {{{360, 1, 0.5f, 0}, Kind::hsl}, {360, 1, 0.5f, 1, ColorSpace::hsl}, "hue 360 stays"},
      {{{400, 1.5f, -1, 0.5f}, Kind::hsla}, {40, 1, 0, 0.5f, ColorSpace::hsl}, "hue wraps, others clamp"},
      {{{nan, 0.5f, 0.5f, 1}, Kind::hsla}, {0, 0.5f, 0.5f, 1, ColorSpace::hsl}, "a NaN hue has no direction: 0"},
  };
  for (const SpecCase& c : cases) {
    const Color color = Color::fromSpec(c.spec);
    EXPECT_EQ(color.space, c.expected.space) << c.reason;
    // A NaN that slipped through would fail here, since NaN equals nothing.
    EXPECT_FLOAT_EQ(color.c0, c.expected.c0) << c.reason;
    EXPECT_FLOAT_EQ(color.c1, c.expected.c1) << c.reason;
    EXPECT_FLOAT_EQ(color.c2, c.expected.c2) << c.reason;
    EXPECT_FLOAT_EQ(color.alpha, c.expected.alpha) << c.reason;
  }
}

struct WorkingCase {
  Color color;
  WorkingColor expected;
  const char* reason;
};

// Gamma values are decoded with the power 2.2, while HSL goes straight to RGB: hue 240 at
// lightness 0.25 expects blue 0.5, not 0.5 to the 2.2. Alpha passes through and is not multiplied
// into the colour, as the linear row with alpha 0.5 shows.
TEST(RasterColor, ToWorkingPerSpace) {
  const WorkingCase cases[] = {
      {{0.25f, 0.5f, 0.75f, 0.5f, ColorSpace::linear}, {0.25f, 0.5f, 0.75f, 0.5f}, "linear unchanged"},
      {{0.5f, 0.5f, 0.5f, 0.5f, ColorSpace::gamma}, {0.2176376f, 0.2176376f, 0.2176376f, 0.5f}, "0.5 to the 2.2"},
      {{1, 0, 1, 1, ColorSpace::gamma}, {1, 0, 1, 1}, "the ends stay"},
      {{0, 1, 0.5f, 1, ColorSpace::hsl}, {1, 0, 0, 1}, "red"},
      {{360, 1, 0.5f, 1, ColorSpace::hsl}, {1, 0, 0, 1}, "hue 360 is red as well"},
      {{120, 1, 0.5f, 0.5f, ColorSpace::hsl}, {0, 1, 0, 0.5f}, "green"},
      {{240, 1, 0.25f, 1, ColorSpace::hsl}, {0, 0, 0.5f, 1}, "dark blue"},
      {{30, 0, 0.6f, 1, ColorSpace::hsl}, {0.6f, 0.6f, 0.6f, 1}, "no saturation is grey"},
      {{60, 1, 0.5f, 1, ColorSpace::hsl}, {1, 1, 0, 1}, "yellow"},
  };
  for (const WorkingCase& c : cases) {
    const WorkingColor working = c.color.toWorking();
    for (std::size_t p = 0; p < 4; ++p) EXPECT_NEAR(working[p], c.expected[p], 1e-6f) << c.reason << " plane " << p;
  }
}

struct HslCase {
  std::array<float, 3> rgb;
  std::array<float, 3> hsl;
  const char* reason;
};

// Worked for (0.25, 0.5, 0.75): lightness (0.75 + 0.25) / 2 = 0.5, spread 0.5, saturation 0.5, hue
// 60 · (4 + (0.25 - 0.5) / 0.5) = 210. Greys have no hue, and 0 is expected for them.
TEST(RasterColor, RgbToHsl) {
  const HslCase cases[] = {
      {{0.4f, 0.4f, 0.4f}, {0, 0, 0.4f}, "grey"},
      {{0, 0, 0}, {0, 0, 0}, "black"},
      {{1, 1, 1}, {0, 0, 1}, "white"},
      {{1, 0, 0}, {0, 1, 0.5f}, "red"},
      {{1, 0, 0.5f}, {330, 1, 0.5f}, "red leading, hue wrapped into 0..360"},
      {{0, 0.5f, 0}, {120, 1, 0.25f}, "green leading"},
      {{0.25f, 0.5f, 0.75f}, {210, 0.5f, 0.5f}, "blue leading"},
  };
  for (const HslCase& c : cases) {
    const std::array<float, 3> hsl = rgbToHsl(c.rgb[0], c.rgb[1], c.rgb[2]);
    for (std::size_t p = 0; p < 3; ++p) EXPECT_NEAR(hsl[p], c.hsl[p], 1e-5f) << c.reason << " channel " << p;
  }
}

// The two conversions undo each other on random colours.
TEST(RasterColor, HslRoundTrip) {
  // A fixed grid in steps of a tenth, 11 · 11 · 11 = 1331 colours. It includes black, white and
  // the greys, whose hue carries no information and must not disturb the way back.
  for (int r = 0; r <= 10; ++r) {
    for (int g = 0; g <= 10; ++g) {
      for (int b = 0; b <= 10; ++b) {
        const std::array<float, 3> rgb = {float(r) / 10, float(g) / 10, float(b) / 10};
        const std::array<float, 3> hsl = rgbToHsl(rgb[0], rgb[1], rgb[2]);
        const std::array<float, 3> back = hslToRgb(hsl[0], hsl[1], hsl[2]);
        for (std::size_t c = 0; c < 3; ++c) EXPECT_NEAR(back[c], rgb[c], 1e-5f) << r << " " << g << " " << b;
      }
    }
  }
}

TEST(RasterColor, BatchConversionsFillLanesFromTheirColours) {
  // One colour of each space shares the batch, so a conversion has to choose its formula per lane.
  // The lanes from 3 on keep their default colour, which the last loop relies on.
  std::array<Color, batch_size> colors{};
  colors[0] = {0.5f, 0.5f, 0.5f, 0.25f, ColorSpace::linear};
  colors[1] = {0.5f, 0.25f, 1, 1, ColorSpace::gamma};
  colors[2] = {0, 1, 0.5f, 0.75f, ColorSpace::hsl};

  FloatBatch gamma;
  Color::batchToGamma(gamma, colors);
  // 0.5 to the power 1/2.2 is about 0.72974. Alpha in the same lane is not encoded and stays 0.25.
  EXPECT_NEAR(gamma.planes[red_plane][0], 0.7297400f, 1e-6f) << "linear 0.5 into gamma";
  EXPECT_FLOAT_EQ(gamma.planes[alpha_plane][0], 0.25f);
  EXPECT_FLOAT_EQ(gamma.planes[green_plane][1], 0.25f) << "gamma copied";
  EXPECT_FLOAT_EQ(gamma.planes[red_plane][2], 1) << "hsl red";
  EXPECT_FLOAT_EQ(gamma.planes[alpha_plane][2], 0.75f);

  FloatBatch working;
  Color::batchToWorking(working, colors);
  EXPECT_FLOAT_EQ(working.planes[blue_plane][0], 0.5f);
  EXPECT_NEAR(working.planes[green_plane][1], std::pow(0.25f, 2.2f), 1e-7f);
  EXPECT_FLOAT_EQ(working.planes[green_plane][2], 0);

  FloatBatch hsl;
  Color::batchToHsl(hsl, colors);
  // In an HSL batch planes 0, 1 and 2 hold hue, saturation and lightness, hence the bare indices.
  EXPECT_FLOAT_EQ(hsl.planes[1][0], 0) << "grey has no saturation";
  EXPECT_FLOAT_EQ(hsl.planes[2][0], 0.5f);
  EXPECT_FLOAT_EQ(hsl.planes[0][2], 0) << "hsl copied";
  EXPECT_FLOAT_EQ(hsl.planes[alpha_plane][1], 1);
  for (std::size_t i = 3; i < batch_size; ++i) EXPECT_EQ(hsl.planes[alpha_plane][i], 0) << "lane " << i;
}

// No tolerance here: exponent 1 must hand back the base itself and 0.5 must equal the square root
// bit for bit.
TEST(RasterColor, PowerIsExactForOneAndOneHalf) {
  EXPECT_EQ(colorPower(0.3f, 1), 0.3f);
  EXPECT_EQ(colorPower(0.3f, 0.5f), std::sqrt(0.3f));
  EXPECT_EQ(colorPower(0.3f, 2.2f), std::pow(0.3f, 2.2f));
}

}  // namespace
}  // namespace nimbrel::raster
