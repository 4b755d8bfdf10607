/*
 * Checks reading and writing of variation settings, the round trip of awkward numbers, comparison
 * and running out of memory. Successful table rows are followed from text to value and back to
 * text, while failed rows must leave the list empty.
 */
#include "config/FontVariation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/TestWriters.h"
#include "support/TestAllocators.h"

namespace nimbrel::config {
namespace {

using input::testing::formatted;

TEST(FontVariation, ReadsATagAndANumber) {
  // Blanks go from the ends of the tag and the number but stay inside: "a bc" is four bytes, with
  // the space as 0x20 in the id. The written form is normalised, so "1e3" comes back as 1000.
  const struct {
    std::optional<std::string_view> text;
    Result<FontVariation> expected;
    std::string_view written;
  } cases[] = {
      {"wght=700", FontVariation{0x77676874, 700}, "wght=700"},
      {" wdth =\t75 ", FontVariation{0x77647468, 75}, "wdth=75"},
      {"slnt=-12.5", FontVariation{0x736c6e74, -12.5}, "slnt=-12.5"},
      {"opsz=0.1", FontVariation{0x6f70737a, 0.1}, "opsz=0.1"},
      {"a bc=1e3", FontVariation{0x61206263, 1000}, "a bc=1000"},
      {"XTRA=1=2", fail(Error::InvalidValue), ""},
      {"wd=75", fail(Error::InvalidValue), ""},
      {"wghtt=1", fail(Error::InvalidValue), ""},
      {"wght=bold", fail(Error::InvalidValue), ""},
      {"wght=", fail(Error::InvalidValue), ""},
      {"wght", fail(Error::InvalidValue), ""},
      {std::nullopt, fail(Error::ValueRequired), ""},
  };
  for (const auto& c : cases) {
    Arena arena;
    // A fresh list for each row lets the checks expect exactly one entry or none.
    ArenaArray<FontVariation> list;
    const Result<void> result = FontVariation::parse(list, arena, c.text);
    if (!c.expected) {
      EXPECT_EQ(result, fail(c.expected.error())) << c.text.value_or("(none)");
      EXPECT_TRUE(list.empty());
      continue;
    }
    ASSERT_TRUE(result) << *c.text;
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], *c.expected) << *c.text;
    EXPECT_EQ(formatted(list[0]), c.written);
  }
}

TEST(FontVariation, EveryValueReadsBackFromItsText) {
  // Includes values that need many digits (1.0 / 3), the smallest positive double (5e-324) and
  // both infinities. Not-a-number is left out because it could never compare equal after reading.
  // For -0.0 the comparison doesn't check the sign, since it equals 0.
  const double values[] = {0, -0.0, 1, 0.3, 1.0 / 3, -2.5e-7, 123456789.125, 1e300, 5e-324, INFINITY, -INFINITY};
  Arena arena;
  ArenaArray<FontVariation> list;
  for (const double value : values) {
    const FontVariation variation{0x77676874, value};
    ASSERT_TRUE(FontVariation::parse(list, arena, formatted(variation))) << formatted(variation);
    // The list grows with each value, so the newest entry is the last one.
    EXPECT_EQ(list[list.size() - 1], variation) << formatted(variation);
  }
}

TEST(FontVariation, NotANumberEqualsNothing) {
  const FontVariation nan{0x77676874, NAN};
  EXPECT_NE(nan, nan);
  EXPECT_EQ((FontVariation{1, 0.0}), (FontVariation{1, -0.0}));
}

TEST(FontVariation, OutOfMemoryIsReturned) {
  testing::FailingAllocator upstream(1);
  Arena arena(upstream);
  ArenaArray<FontVariation> list;
  EXPECT_EQ(FontVariation::parse(list, arena, "wght=1"), fail(Error::OutOfMemory));
}

}  // namespace
}  // namespace nimbrel::config
