/*
 * Checks MouseScrollMultiplier::parse as an update of an existing value: which factors a text
 * changes, which it keeps, and that a failure changes neither.
 */
#include "config/MouseScrollMultiplier.h"

#include <gtest/gtest.h>

namespace nimbrel::config {
namespace {

TEST(MouseScrollMultiplier, UpdatesTheFieldsNamed) {
  // Both factors differ from the defaults 1 and 3, so a factor that was kept can be told from one
  // that was reset.
  const MouseScrollMultiplier current{.precision = 0.25, .discrete = 7};
  // "discrete:" resets that factor to 3 and keeps 0.25 for the other. One trailing comma is
  // accepted, a second is InvalidValue, and escapes inside quotes are decoded before the number is
  // read.
  const struct {
    std::optional<std::string_view> text;
    Result<MouseScrollMultiplier> expected;
  } cases[] = {
      {"precision:0.5", MouseScrollMultiplier{0.5, 7}},
      {"discrete:1", MouseScrollMultiplier{0.25, 1}},
      {"discrete:", MouseScrollMultiplier{0.25, 3}},
      {"precision:", MouseScrollMultiplier{1, 7}},
      {" discrete : 2 , precision:\"0.5\"", MouseScrollMultiplier{0.5, 2}},
      {"precision:1,precision:2", MouseScrollMultiplier{2, 7}},
      {"2", MouseScrollMultiplier{2, 2}},
      {"-1.5e0", MouseScrollMultiplier{-1.5, -1.5}},
      {"speed:2", fail(Error::InvalidValue)},
      {"precision:fast", fail(Error::InvalidValue)},
      {"precision:\"\\q\"", fail(Error::IllegalEscape)},
      {"precision:\"1", fail(Error::UnclosedQuote)},
      {"precision:\"\\u{31}\"", MouseScrollMultiplier{1, 7}},
      {"precision:1,", MouseScrollMultiplier{1, 7}},
      {"precision:1,,", fail(Error::InvalidValue)},
      {std::nullopt, fail(Error::ValueRequired)},
  };
  for (const auto& c : cases) {
    // Each row starts from a fresh copy because parse() updates in place.
    MouseScrollMultiplier value = current;
    const Result<void> result = value.parse(c.text);
    if (c.expected) {
      EXPECT_TRUE(result) << c.text.value_or("(none)");
      EXPECT_EQ(value, *c.expected) << c.text.value_or("(none)");
    } else {
      EXPECT_EQ(result, fail(c.expected.error())) << c.text.value_or("(none)");
      // This also covers a good field before a bad one: "precision:1,," must not leave precision
      // at 1.
      EXPECT_EQ(value, current) << c.text.value_or("(none)");
    }
  }
}

}  // namespace
}  // namespace nimbrel::config
