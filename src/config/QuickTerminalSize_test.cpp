/*
 * Checks reading, writing and the way back for quick terminal sizes. The reading table starts each
 * row from the same preset value and compares both the result and what is left in the value, which
 * shows how far a failed parse got. The last test formats sizes at the edges of their ranges and
 * expects an equal value after parsing.
 */
#include "config/QuickTerminalSize.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/TestWriters.h"

namespace nimbrel::config {
namespace {

using input::testing::formatted;
using Percentage = QuickTerminalSize::Percentage;
using Pixels = QuickTerminalSize::Pixels;

TEST(QuickTerminalSize, ReadsOneOrTwoSizes) {
  // No row reads 7 or 9 pixels, so where they remain the size was left untouched: "50%,10"
  // replaces the 7 and keeps the 9.
  const QuickTerminalSize before{Pixels{7}, Pixels{9}};
  const struct {
    std::optional<std::string_view> text;
    Result<void> result;
    QuickTerminalSize after;
  } cases[] = {
      {"50%", {}, {Percentage{50}, std::nullopt}},
      {"50%,500px", {}, {Percentage{50}, Pixels{500}}},
      {" 12.5% , 0px ", {}, {Percentage{12.5}, Pixels{0}}},
      {"50", fail(Error::MissingUnit), before},
      {"50 %", fail(Error::InvalidValue), before},
      {"-5%", fail(Error::InvalidValue), before},
      {"-5px", fail(Error::InvalidValue), before},
      {"1.5px", fail(Error::InvalidValue), before},
      {"%", fail(Error::InvalidValue), before},
      {"", fail(Error::ValueRequired), before},
      {",50%", fail(Error::ValueRequired), before},
      {std::nullopt, fail(Error::ValueRequired), before},
      // Each size is stored as it is read: a later failure keeps it.
      {"50%,,10%", fail(Error::ValueRequired), {Percentage{50}, Pixels{9}}},
      {"50%,10", fail(Error::MissingUnit), {Percentage{50}, Pixels{9}}},
      {"1px,2px,3px", fail(Error::TooManyArguments), {Pixels{1}, Pixels{2}}},
      {"1px,2px,", fail(Error::TooManyArguments), {Pixels{1}, Pixels{2}}},
  };
  for (const auto& c : cases) {
    QuickTerminalSize size = before;
    EXPECT_EQ(size.parse(c.text), c.result) << c.text.value_or("(none)");
    EXPECT_EQ(size, c.after) << c.text.value_or("(none)");
  }
}

TEST(QuickTerminalSize, WritesTheSizesThatAreSet) {
  EXPECT_EQ(formatted(QuickTerminalSize{}), "");
  EXPECT_EQ(formatted(QuickTerminalSize{Percentage{50}, Pixels{400}}), "50%,400px");
  // The float nearest to 33.3 is not exactly 33.3; the fewest digits that identify it are written,
  // without a tail of further digits.
  EXPECT_EQ(formatted(QuickTerminalSize{Percentage{33.3f}, std::nullopt}), "33.3%");
}

TEST(QuickTerminalSize, EverySizeReadsBackFromItsText) {
  // One third has no finite decimal form, and 4294967295 is the largest 32-bit pixel count. The
  // comparison is exact, so one lost digit would show.
  const QuickTerminalSize sizes[] = {
      {Percentage{0}, std::nullopt},        {Percentage{0.1f}, Percentage{100}},
      {Percentage{1.0f / 3}, Pixels{1}},     {Pixels{4294967295}, Percentage{1e30f}},
      {Percentage{INFINITY}, std::nullopt},
  };
  for (const QuickTerminalSize& size : sizes) {
    QuickTerminalSize reread;
    ASSERT_TRUE(reread.parse(formatted(size))) << formatted(size);
    EXPECT_EQ(reread, size) << formatted(size);
  }
}

}  // namespace
}  // namespace nimbrel::config
