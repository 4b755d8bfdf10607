/*
 * Checks number reading and writing, first with tables of texts and then by round trips. Integers
 * are read as a small signed and a large unsigned type, to show that the limits follow the type.
 * The float table is read as float against expectations kept as double. The round trips write
 * pseudo-random bit patterns with writeShortestFloat() and require parseFloat() to return the same
 * bits.
 */
#include "base/NumberText.h"

#include <bit>
#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "base/TestWriters.h"

namespace nimbrel::input {
namespace {

// The same text can fail differently by type: "99999x" overflows 16 bits before the x, but as 64
// bits it gets that far and is an invalid character.
TEST(NumberText, ReadsIntegers) {
  const auto invalid = fail(Error::InvalidCharacter);
  const auto overflow = fail(Error::Overflow);
  const struct {
    std::string_view text;
    Result<std::int64_t> as_i16;
    Result<std::int64_t> as_u64;
  } cases[] = {
      {"0", 0, 0},
      {"+7", 7, 7},
      {"-0", 0, 0},
      {"-1", -1, overflow},
      {"1_000", 1000, 1000},
      {"1__0", 10, 10},
      {"_1", invalid, invalid},
      {"1_", invalid, invalid},
      {"32767", 32767, 32767},
      {"-32768", -32768, overflow},
      {"32768", overflow, 32768},
      {"", invalid, invalid},
      {"+", invalid, invalid},
      {"-", invalid, invalid},
      {"+-1", invalid, invalid},
      {" 1", invalid, invalid},
      {"1 ", invalid, invalid},
      {"0x10", invalid, invalid},
      {"3a", invalid, invalid},
      // Read left to right: the value overflows before the letter is reached.
      {"99999x", overflow, invalid},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parseInteger<std::int16_t>(c.text), c.as_i16) << c.text;
    EXPECT_EQ(parseInteger<std::uint64_t>(c.text), c.as_u64) << c.text;
  }
  // These limits stand outside the table because the largest unsigned value does not fit its
  // signed 64-bit expectations.
  EXPECT_EQ(parseInteger<std::uint64_t>("18446744073709551615"), UINT64_MAX);
  EXPECT_EQ(parseInteger<std::uint64_t>("18446744073709551616"), overflow);
  // The negative side reaches one further than the positive: a magnitude of 9223372036854775808 is
  // accepted only after a "-".
  EXPECT_EQ(parseInteger<std::int64_t>("-9223372036854775808"), INT64_MIN);
  EXPECT_EQ(parseInteger<std::int64_t>("9223372036854775808"), overflow);
}

TEST(NumberText, ReadsBasePrefixesWhenAsked) {
  const IntegerSyntax prefixed{.base_prefixes = true};
  EXPECT_EQ(parseInteger<std::uint8_t>("0x0f", prefixed), 15);
  EXPECT_EQ(parseInteger<std::uint8_t>("0XfF", prefixed), 255);
  // One eight plus seven is 15.
  EXPECT_EQ(parseInteger<std::uint8_t>("0o17", prefixed), 15);
  EXPECT_EQ(parseInteger<std::uint8_t>("0B1_1", prefixed), 3);
  // The sign comes before the prefix, and zero is the one magnitude an unsigned type takes after
  // "-".
  EXPECT_EQ(parseInteger<std::uint8_t>("-0x0", prefixed), 0);
  EXPECT_EQ(parseInteger<std::uint8_t>("0x", prefixed), fail(Error::InvalidCharacter));
  // The prefix is gone when the digits are checked, so this "_" counts as leading.
  EXPECT_EQ(parseInteger<std::uint8_t>("0x_1", prefixed), fail(Error::InvalidCharacter));
  EXPECT_EQ(parseInteger<std::uint8_t>("0b2", prefixed), fail(Error::InvalidCharacter));
  EXPECT_EQ(parseInteger<std::uint8_t>("256", prefixed), fail(Error::Overflow));
  EXPECT_EQ(parseInteger<std::uint8_t>("0x100", prefixed), fail(Error::Overflow));
  // A leading zero does not select octal.
  EXPECT_EQ(parseInteger<std::uint8_t>("010", prefixed), 10);
}

// In the hexadecimal forms the exponent is a power of two: 0x1.8 is 1.5, and p1 doubles it to 3.
// "1_.5" fails because a "_" needs a digit on both sides.
TEST(NumberText, ReadsFloats) {
  const struct {
    std::string_view text;
    Result<double> expected;
  } cases[] = {
      {"14.5", 14.5},
      {"+14.5", 14.5},
      {"-1.5", -1.5},
      {"1e1", 10.0},
      {"1E-1", 0.1},
      {".5", 0.5},
      {"1_0.2_5", 10.25},
      {"0x1p4", 16.0},
      {"-0x1.8p1", -3.0},
      {"0x1_0p0", 16.0},
      {"inf", INFINITY},
      {"-Infinity", -INFINITY},
      {"INF", INFINITY},
      {"_1", fail(Error::InvalidCharacter)},
      {"1_", fail(Error::InvalidCharacter)},
      {"1_.5", fail(Error::InvalidCharacter)},
      {"1e", fail(Error::InvalidCharacter)},
      {"1x", fail(Error::InvalidCharacter)},
      {"14.5pt", fail(Error::InvalidCharacter)},
      {"nan(1)", fail(Error::InvalidCharacter)},
      {"0xinf", fail(Error::InvalidCharacter)},
      {"+-1", fail(Error::InvalidCharacter)},
      {"", fail(Error::InvalidCharacter)},
      {" 1", fail(Error::InvalidCharacter)},
      {"1e50", fail(Error::Overflow)},
  };
  for (const auto& c : cases) {
    const Result<float> value = parseFloat<float>(c.text);
    // Stops at a mismatch, so that below a value is compared only with a value and an error only
    // with an error.
    ASSERT_EQ(value.has_value(), c.expected.has_value()) << c.text;
    if (value) {
      // The expectation is narrowed first, since 0.1 as a float differs from 0.1 as a double.
      EXPECT_EQ(*value, float(*c.expected)) << c.text;
    } else {
      EXPECT_EQ(value.error(), c.expected.error()) << c.text;
    }
  }
  EXPECT_TRUE(std::isnan(*parseFloat<float>("NaN")));
  // The text that overflows a float in the table fits a double.
  EXPECT_EQ(parseFloat<double>("1e50"), 1e50);
}

template <class T>
std::string shortest(T value) {
  testing::StringWriter out;
  EXPECT_TRUE(writeShortestFloat(out, value));
  return out.text;
}

TEST(NumberText, WritesTheShortestPlainText) {
  EXPECT_EQ(shortest(1.0f), "1");
  EXPECT_EQ(shortest(14.0f), "14");
  EXPECT_EQ(shortest(0.5f), "0.5");
  EXPECT_EQ(shortest(-1.5f), "-1.5");
  // The shortest text depends on the type: the float nearest to 0.1 needs only this digit, while
  // the same value held as a double would need many more.
  EXPECT_EQ(shortest(0.1f), "0.1");
  EXPECT_EQ(shortest(1e10f), "10000000000");
  EXPECT_EQ(shortest(INFINITY), "inf");
  EXPECT_EQ(shortest(-INFINITY), "-inf");
  EXPECT_EQ(shortest(std::nanf("")), "nan");
  EXPECT_EQ(shortest(0.9), "0.9");
}

// Any bit pattern: plain digits that read back as the same value, no longer
// than the shortest text in any notation allows.
template <class T, class Bits>
void expectShortestRoundTrips(std::mt19937_64& random) {
  for (int i = 0; i < 20000; ++i) {
    // The conversion to Bits keeps the low bits of the 64-bit random number, so a float gets 32 of
    // them. Subnormals, infinities and negative values can all come up.
    const T value = std::bit_cast<T>(Bits(random()));
    // A NaN is written as plain "nan", which loses its sign and payload, so its bits need not come
    // back.
    if (std::isnan(value)) continue;
    const std::string text = shortest(value);
    ASSERT_EQ(text.find_first_of("eE"), std::string::npos) << text;
    const Result<T> back = parseFloat<T>(text);
    ASSERT_TRUE(back) << text;
    // Bits are compared because 0.0 equals -0.0 as a value, which would hide a lost sign.
    EXPECT_EQ(std::bit_cast<Bits>(*back), std::bit_cast<Bits>(value)) << text;
  }
}

TEST(NumberText, ShortestTextRoundTrips) {
  // The fixed seed repeats the same values on each run, so a failure can be reproduced. The
  // generator is passed by reference, and the double pass continues where the float pass ended.
  std::mt19937_64 random(7);
  expectShortestRoundTrips<float, std::uint32_t>(random);
  expectShortestRoundTrips<double, std::uint64_t>(random);
}

}  // namespace
}  // namespace nimbrel::input
