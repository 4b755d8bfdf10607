/*
 * Checks MetricModifier::parse against a table of texts, each paired with the value or the error
 * it must give.
 */
#include "config/MetricModifier.h"

#include <gtest/gtest.h>

namespace nimbrel::config {
namespace {

MetricModifier percent(double factor) { return {MetricModifier::Percent{factor}}; }
MetricModifier absolute(std::int32_t pixels) { return {MetricModifier::Absolute{pixels}}; }

TEST(MetricModifier, ReadsPercentagesAndPixels) {
  const auto invalid = fail(Error::InvalidFormat);
  // The rows pin the edges: both 32-bit limits are read and one above the maximum is refused; an
  // underscore may stand between digits but not lead; a blank before "%" or a fraction without "%"
  // is invalid.
  const struct {
    std::optional<std::string_view> text;
    Result<MetricModifier> expected;
  } cases[] = {
      {"20%", percent(1.2)},
      {"-50%", percent(0.5)},
      {"-100%", percent(0)},
      {"-150%", percent(0)},
      {"0%", percent(1)},
      {"+2.5e1%", percent(1.25)},
      {"-2", absolute(-2)},
      {"+3", absolute(3)},
      {"1_000", absolute(1000)},
      {"2147483647", absolute(2147483647)},
      {"-2147483648", absolute(-2147483647 - 1)},
      {"2147483648", invalid},
      {"%", invalid},
      {"", invalid},
      {"2px", invalid},
      {"2.5", invalid},
      {"20 %", invalid},
      {"_1", invalid},
      {std::nullopt, fail(Error::ValueRequired)},
  };
  // Comparing whole results checks the error code as well as the value.
  for (const auto& c : cases) EXPECT_EQ(MetricModifier::parse(c.text), c.expected) << c.text.value_or("(none)");
}

}  // namespace
}  // namespace nimbrel::config
