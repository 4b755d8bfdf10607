/*
 * Tests reading, writing and the round trip of durations. A table pairs texts with a nanosecond
 * count or an error, fixed counts check the written form, and pseudo-random counts are written and
 * read back.
 */
#include "config/Duration.h"

#include <random>

#include <gtest/gtest.h>

#include "base/TestWriters.h"

namespace nimbrel::config {
namespace {

using input::testing::formatted;

// Nanosecond counts that build on one another, so expected values read like the texts: 90 * m is
// the count for "1h30m".
constexpr std::uint64_t ms = 1'000'000;
constexpr std::uint64_t s = 1000 * ms;
constexpr std::uint64_t m = 60 * s;
constexpr std::uint64_t h = 60 * m;

TEST(Duration, ReadsNumbersWithUnits) {
  const auto invalid = fail(Error::InvalidValue);
  const auto required = fail(Error::ValueRequired);
  const struct {
    std::optional<std::string_view> text;
    Result<std::uint64_t> expected;
  } cases[] = {
      {"5s", 5 * s},
      {"5", invalid},
      {"0", 0},
      {" 0 ", 0},
      {"1m30s", 90 * s},
      {"2ms", 2 * ms},
      {"1h30m", 90 * m},
      {"1h 30m", 90 * m},
      {"1h\t\n30m", 90 * m},
      {"1h 0", h},  // a trailing bare 0 keeps the total
      {"1h 5", invalid},
      {"0 1h", invalid},
      {"5 s", invalid},
      {"1_000ms", invalid},
      {"_1s", invalid},
      {"s", invalid},
      {"1x", invalid},
      {"1y", 31'536'000 * s},
      {"1w1d", 8 * 86'400 * s},
      {"3us", 3'000},
      {"3\u00b5s", 3'000},
      {"7ns", 7},
      {"1s1s", 2 * s},
      {"1h-1m", invalid},
      {"600y", UINT64_MAX},  // saturates
      {"18446744073709551615ns", UINT64_MAX},
      {"18446744073709551616ns", invalid},  // the last digit is left for the unit
      {"", required},
      {" \t ", required},
      {std::nullopt, required},
  };
  for (const auto& c : cases) {
    const Result<Duration> parsed = Duration::parse(c.text);
    // Reduces the parsed duration to its count, so that successes and errors compare with one
    // expected type.
    EXPECT_EQ(parsed ? Result<std::uint64_t>(parsed->nanoseconds) : fail(parsed.error()), c.expected)
        << c.text.value_or("(none)");
  }
}

TEST(Duration, WritesUnitsLargestFirst) {
  EXPECT_EQ(formatted(Duration{90 * m}), "1h 30m");
  EXPECT_EQ(formatted(Duration{1500 * ms}), "1s 500ms");
  EXPECT_EQ(formatted(Duration{1'000}), "1\u00b5s");
  EXPECT_EQ(formatted(Duration{1}), "1ns");
  EXPECT_EQ(formatted(Duration{0}), "");
  // The largest count uses all the written units except days, whose share is zero and is therefore
  // left out.
  EXPECT_EQ(formatted(Duration{UINT64_MAX}), "584y 49w 23h 34m 33s 709ms 551\u00b5s 615ns");
}

TEST(Duration, ReadsBackWhatItWrites) {
  // The fixed seed repeats the same sequence on each run. Counts start at 1 because zero is
  // written as an empty text, which parse refuses with ValueRequired.
  std::mt19937_64 random(11);
  for (int i = 0; i < 20000; ++i) {
    // Counts of every size, not only huge ones.
    const Duration duration{std::max<std::uint64_t>(1, random() >> (random() % 64))};
    EXPECT_EQ(Duration::parse(formatted(duration)), duration) << duration.nanoseconds;
  }
}

}  // namespace
}  // namespace nimbrel::config
