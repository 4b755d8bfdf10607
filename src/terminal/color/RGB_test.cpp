#include "terminal/color/RGB.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <span>

namespace nimbrel::terminal::color {

void PrintTo(const RGB& rgb, std::ostream* out) {
  *out << fmt::format("RGB({}, {}, {})", rgb.r, rgb.g, rgb.b);
}

namespace {

struct Case {
  std::string_view text;
  std::optional<RGB> expected;  // none: InvalidFormat
};

void expectParses(std::span<const Case> cases) {
  for (const Case& c : cases) {
    const Result<RGB> parsed = RGB::parse(c.text);
    if (c.expected) {
      ASSERT_TRUE(parsed.has_value()) << c.text;
      EXPECT_EQ(*parsed, *c.expected) << c.text;
    } else {
      ASSERT_FALSE(parsed.has_value()) << c.text;
      EXPECT_EQ(parsed.error(), Error::InvalidFormat) << c.text;
    }
  }
}

TEST(RGBTest, Hash) {
  const Case cases[] = {
      {"#fff", RGB{255, 255, 255}},
      {"#ffffff", RGB{255, 255, 255}},
      {"#fffffffff", RGB{255, 255, 255}},
      {"#ffffffffffff", RGB{255, 255, 255}},
      {"#800", RGB{136, 0, 0}},  // one digit times 17
      {"#7f7f7f", RGB{127, 127, 127}},
      {"#800800800", RGB{127, 127, 127}},     // 0x800 * 255 / 4095, rounded down
      {"#80008080FFFF", RGB{127, 128, 255}},  // four digits divided by 257
      {"#AbC", RGB{170, 187, 204}},
      {"#1_2000000", RGB{1, 0, 0}},  // "1_2" reads 0x12, scaled from 3 characters
      {"#8000", std::nullopt},       // 4 digits
      {"#", std::nullopt},
      {"#f_f", std::nullopt},  // fields of one character: "_" alone
      {"#ggg", std::nullopt},
      {"#fffffffffffffff", std::nullopt},  // 15 digits
  };
  expectParses(cases);
}

TEST(RGBTest, RgbFields) {
  const Case cases[] = {
      {"rgb:f/0/0", RGB{255, 0, 0}},
      {"rgb:ff/80/0", RGB{255, 128, 0}},
      {"rgb:ffff/8000/0000", RGB{255, 127, 0}},
      {"rgb:fff/800/000", RGB{255, 127, 0}},
      {"rgb:1/2", std::nullopt},        // no third field
      {"rgb:1/2/3/4", std::nullopt},    // the third field holds a "/"
      {"rgb:12345/0/0", std::nullopt},  // a field of five characters
      {"rgb:f//f0", std::nullopt},      // an empty field
      {"rgb:1/2/", std::nullopt},       // 8 bytes: too short to read
      {"rgb;f/f/f", std::nullopt},      // the prefix must end in ":"
      {"rgbx:f/f/f", std::nullopt},
      {"RGB:f/f/f", std::nullopt},  // the prefix is lower case
  };
  expectParses(cases);
}

TEST(RGBTest, Intensities) {
  const Case cases[] = {
      {"rgbi:1/0.5/0", RGB{255, 127, 0}},  {"rgbi:0/0/1.0", RGB{0, 0, 255}},
      {"rgbi:1e0/.5/0", RGB{255, 127, 0}}, {"rgbi:1.5/0/0", std::nullopt},  // above 1
      {"rgbi:-0.1/0/0", std::nullopt},                                      // below 0
      {"rgbi:nan/0/0", std::nullopt},      {"rgbi:x/0/0", std::nullopt},
      {"rgbi:1/0/0.5x", std::nullopt},     {"rgbi;1/0/0", std::nullopt},
  };
  expectParses(cases);
}

TEST(RGBTest, NamesAndOthers) {
  const Case cases[] = {
      {"Red", RGB{255, 0, 0}},
      {"RED", RGB{255, 0, 0}},
      {"  red  ", RGB{255, 0, 0}},
      {"alice blue", RGB{240, 248, 255}},
      {"AliceBlue", RGB{240, 248, 255}},
      {"aliceblue", RGB{240, 248, 255}},
      {"re d", std::nullopt},
      {"", std::nullopt},
      {"nonsense", std::nullopt},
      {"   ", std::nullopt},
  };
  expectParses(cases);
}

// Every two-digit component reads as itself, in both hexadecimal forms.
TEST(RGBTest, TwoDigitFieldsAreExact) {
  for (unsigned value = 0; value < 256; ++value) {
    const RGB expected{std::uint8_t(value), std::uint8_t(255 - value), std::uint8_t(value / 2)};
    EXPECT_EQ(RGB::parse(fmt::format("#{:02x}{:02X}{:02x}", value, 255 - value, value / 2)), expected);
    EXPECT_EQ(RGB::parse(fmt::format("rgb:{:02x}/{:02X}/{:02x}", value, 255 - value, value / 2)), expected);
  }
}

}  // namespace
}  // namespace nimbrel::terminal::color
