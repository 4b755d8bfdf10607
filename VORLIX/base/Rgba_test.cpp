/*
 * Checks reading and writing hex text, the trip through HSB and the adjustments built on it, and
 * the list of named colours. Hex results that must be exact are compared as text or with ==, while
 * values that went through HSB arithmetic are compared within a tolerance.
 */
#include "base/Rgba.h"

#include <optional>
#include <string_view>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/AppleColors.h"

namespace vorlix {
namespace {

using ::testing::DoubleNear;
using ::testing::ElementsAre;

constexpr double tolerance = 1e-9;

Rgba bytes(int red, int green, int blue, int alpha = 255) {
  return {red / 255.0, green / 255.0, blue / 255.0, alpha / 255.0};
}

void expectNear(const Rgba& actual, const Rgba& expected) {
  EXPECT_THAT(actual.red, DoubleNear(expected.red, tolerance));
  EXPECT_THAT(actual.green, DoubleNear(expected.green, tolerance));
  EXPECT_THAT(actual.blue, DoubleNear(expected.blue, tolerance));
  EXPECT_THAT(actual.alpha, DoubleNear(expected.alpha, tolerance));
}

TEST(RgbaTest, ReadsHexTextByTheScannersRules) {
  struct Case {
    std::string_view text;
    std::optional<Rgba> expected;
  };
  // Length is judged before the digits are read: "0x1234" passes as six characters, though its
  // four digits leave red at 0.
  const Case cases[] = {
      {"  #1a2B3c\n", bytes(0x1A, 0x2B, 0x3C)},
      {"1A2B3", std::nullopt},
      {"#1A2B3C4D5", std::nullopt},
      // The scanner stops at the G and reads 0x12345.
      {"12345G", bytes(0x01, 0x23, 0x45)},
      // Eight digits are alpha first.
      {"80FF0000", bytes(0xFF, 0, 0, 0x80)},
      {"0x1234", bytes(0, 0x12, 0x34)},
      {"#GGGGGG", std::nullopt},
      {"", std::nullopt},
      {"#", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<Rgba> colour = Rgba::fromHexString(c.text);
    // Once both sides agree on having a value, a present colour means that expected can be
    // dereferenced.
    ASSERT_EQ(colour.has_value(), c.expected.has_value());
    if (colour) expectNear(*colour, *c.expected);
  }
}

TEST(RgbaTest, FormatsTruncatedBytes) {
  EXPECT_EQ(Rgba::fromHexString("#FFFFFF")->hexString(), "#FFFFFF");
  EXPECT_EQ((Rgba{0.999, 0, 1}).hexString(), "#FE00FF");
  EXPECT_EQ(bytes(0x1A, 0x2B, 0x3C, 0x10).hexString(), "#1A2B3C");
  // Out-of-range components stay two digits.
  EXPECT_EQ((Rgba{-0.5, 2, 0.5}).hexString(), "#00FF7F");
}

TEST(RgbaTest, EveryByteRoundTripsThroughHexText) {
  // Compared without tolerance: since hexString truncates, value / 255.0 * 255 must not land just
  // below the whole number for any byte.
  for (int value = 0; value < 256; ++value) {
    const Rgba colour = bytes(value, 255 - value, value / 2);
    EXPECT_EQ(Rgba::fromHexString(colour.hexString()), colour) << value;
  }
}

TEST(RgbaTest, PerceivedBrightness) {
  EXPECT_DOUBLE_EQ((Rgba{1, 1, 1}).luminance(), 1.0);
  EXPECT_DOUBLE_EQ((Rgba{1, 0, 0}).luminance(), 0.299);
  EXPECT_DOUBLE_EQ((Rgba{0, 0, 1}).luminance(), 0.114);
}

TEST(RgbaTest, HsbRoundTripsOverAGrid) {
  // The grid includes greys, where chroma is 0, black, where brightness is 0, and ties for the
  // largest component, so each special branch of hsba() is taken.
  for (int red = 0; red <= 10; ++red) {
    for (int green = 0; green <= 10; ++green) {
      for (int blue = 0; blue <= 10; ++blue) {
        const Rgba colour{red / 10.0, green / 10.0, blue / 10.0, 0.5};
        SCOPED_TRACE(colour.hexString());
        expectNear(Rgba::fromHsba(colour.hsba()), colour);
      }
    }
  }
}

TEST(RgbaTest, ScaledSaturationKeepsBrightnessAndStaysInRange) {
  const Rgba tint{0.8, 0.4, 0.2, 0.7};
  const Rgba grey = tint.scaledSaturation(0);
  // Without saturation, all components rise to the brightness, which is the largest one, 0.8.
  expectNear(grey, {0.8, 0.8, 0.8, 0.7});
  // The tint's saturation is 0.6 / 0.8 = 0.75; ten times that is held at 1.
  EXPECT_DOUBLE_EQ(tint.scaledSaturation(10).hsba().saturation, 1.0);
  EXPECT_DOUBLE_EQ(tint.scaledSaturation(-1).hsba().saturation, 0.0);
  // 0.75 times 1.2 is 0.9, still below the limit, so the exact product is expected.
  EXPECT_NEAR(tint.scaledSaturation(1.2).hsba().saturation, tint.hsba().saturation * 1.2, tolerance);
  EXPECT_NEAR(tint.scaledSaturation(1.2).hsba().hue, tint.hsba().hue, tolerance);
}

TEST(RgbaTest, DarkenedScalesBrightnessWithinRange) {
  const Rgba tint{0.8, 0.4, 0.2};
  expectNear(tint.darkened(0.5), {0.4, 0.2, 0.1});
  // A negative amount brightens: 0.8 doubles to 1.6 and is held at 1, and the others keep their
  // ratio to it, 0.4 / 0.8 = 0.5.
  expectNear(tint.darkened(-1), {1, 0.5, 0.25});
  expectNear(tint.darkened(2), {0, 0, 0});
}

TEST(AppleColorsTest, ClassicValuesAndLowerCasedNames) {
  EXPECT_THAT(appleColorNames(), ElementsAre("black", "blue", "brown", "cyan", "green", "magenta", "orange", "purple",
                                             "red", "white", "yellow"));
  // An assertion that ends the test, because the lines after it index into the list.
  ASSERT_EQ(appleColorList().size(), appleColorNames().size());
  EXPECT_EQ(appleColorList()[2].name, "Brown");
  EXPECT_EQ(appleColorList()[2].color.hexString(), "#996633");
  EXPECT_EQ(appleColorList()[6].color.hexString(), "#FF7F00");
}

}  // namespace
}  // namespace vorlix
