/*
 * Runs tables of text through the number readers and checks the trimming and case helpers
 * directly. The cases sit mostly at the edges: the maximum and one above it, misplaced separators,
 * lone signs, and characters just outside the letters.
 */
#include "terminal/color/TextReading.h"

#include <gtest/gtest.h>

namespace nimbrel::terminal::color {
namespace {

// An expected value of nullopt means the text must be refused.
struct NumberCase {
  std::string_view text;
  unsigned base;
  std::uint64_t max;
  std::optional<std::uint64_t> expected;
};

TEST(TextReadingTest, ParseUnsigned) {
  const NumberCase cases[] = {
      {"0", 10, 255, 0},
      {"255", 10, 255, 255},
      {"256", 10, 255, std::nullopt},  // above the maximum
      {"1_2", 10, 255, 12},            // a separator between digits
      {"1__2", 10, 255, 12},
      {"_1", 10, 255, std::nullopt},  // separator first
      {"1_", 10, 255, std::nullopt},  // separator last
      {"_", 10, 255, std::nullopt},
      {"", 10, 255, std::nullopt},
      {"+1", 10, 255, std::nullopt},  // no sign
      {"1a", 10, 255, std::nullopt},
      {"fF", 16, 255, 255},
      {"g", 16, 255, std::nullopt},
      {"18446744073709551615", 10, UINT64_MAX, UINT64_MAX},
      {"18446744073709551616", 10, UINT64_MAX, std::nullopt},  // past 64 bits
  };
  // With a maximum of 255, "256" grows through 2 and 25 and is refused at its last digit. The
  // 64-bit limit itself must still be read, while one more must not wrap to 0.
  for (const NumberCase& c : cases) {
    EXPECT_EQ(parseUnsigned(c.text, c.base, c.max), c.expected) << c.text;
  }
}

TEST(TextReadingTest, ParseUnsignedWithSign) {
  // The base column only fills the shared struct, as the signed reader takes none and works in
  // base 10. In "+-1" just the plus is stripped, and the "-" left over is not a digit.
  const NumberCase cases[] = {
      {"+5", 10, 15, 5},
      {"-0", 10, 15, 0},
      {"-0_0", 10, 15, 0},
      {"-1", 10, 15, std::nullopt},
      {"+", 10, 15, std::nullopt},
      {"-", 10, 15, std::nullopt},
      {"16", 10, 15, std::nullopt},
      {"+-1", 10, 15, std::nullopt},
  };
  for (const NumberCase& c : cases) {
    EXPECT_EQ(parseUnsignedWithSign(c.text, c.max), c.expected) << c.text;
  }
}

TEST(TextReadingTest, TrimSpacesAndCase) {
  EXPECT_EQ(trimSpaces("  a b  "), "a b");
  EXPECT_EQ(trimSpaces("   "), "");
  EXPECT_EQ(trimSpaces("\ta\t"), "\ta\t");  // only spaces
  EXPECT_TRUE(equalsIgnoringAsciiCase("CurrentDir", "currentDIR"));
  EXPECT_FALSE(equalsIgnoringAsciiCase("Copy", "Cop"));
  EXPECT_FALSE(equalsIgnoringAsciiCase("[", "{"));  // 0x5B and 0x7B differ by case bit only
}

}  // namespace
}  // namespace nimbrel::terminal::color
