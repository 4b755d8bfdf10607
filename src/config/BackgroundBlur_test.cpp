/*
 * Checks BackgroundBlur::parse() against a table of texts, from a missing one through words and
 * radii to refused input.
 */
#include "config/BackgroundBlur.h"

#include <gtest/gtest.h>

namespace nimbrel::config {
namespace {

using Kind = BackgroundBlur::Kind;

TEST(BackgroundBlur, ReadsWordsAndRadii) {
  // One expected result serves for an overflowing number, a negative one, a wrongly capitalised
  // word and an empty text alike.
  const auto invalid = fail(Error::InvalidValue);
  const struct {
    std::optional<std::string_view> text;
    Result<BackgroundBlur> expected;
  } cases[] = {
      {std::nullopt, BackgroundBlur{Kind::true_}},
      {"true", BackgroundBlur{Kind::true_}},
      {"1", BackgroundBlur{Kind::true_}},  // a boolean word before a radius
      {"false", BackgroundBlur{Kind::false_}},
      {"0", BackgroundBlur{Kind::false_}},
      {"macos-glass-regular", BackgroundBlur{Kind::macos_glass_regular}},
      {"macos-glass-clear", BackgroundBlur{Kind::macos_glass_clear}},
      {"20", BackgroundBlur{Kind::radius, 20}},
      {"0x14", BackgroundBlur{Kind::radius, 20}},
      {"255", BackgroundBlur{Kind::radius, 255}},
      {"300", invalid},
      {"radius", invalid},
      {"-1", invalid},
      {"Macos-glass-clear", invalid},
      {"", invalid},
  };
  // Prints the text on a mismatch, with "(none)" for the case that has no text to print.
  for (const auto& c : cases) EXPECT_EQ(BackgroundBlur::parse(c.text), c.expected) << c.text.value_or("(none)");
}

}  // namespace
}  // namespace nimbrel::config
