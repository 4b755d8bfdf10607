/*
 * Checks parsing of one or two numbers, the untouched value after a failure, and the short form
 * that format writes. The last test feeds formatted text back to parse, so the two methods have to
 * change together.
 */
#include "config/WindowPadding.h"

#include <gtest/gtest.h>

#include "base/TestWriters.h"

namespace nimbrel::config {
namespace {

using input::testing::formatted;

TEST(WindowPadding, ReadsOneNumberOrTwo) {
  const auto invalid = fail(Error::InvalidValue);
  const struct {
    std::optional<std::string_view> text;
    // The largest accepted side is 4294967295, the 32-bit maximum; 4294967296 is one more and must
    // fail rather than wrap to 0.
    Result<WindowPadding> expected;
  } cases[] = {
      {"4", WindowPadding{4, 4}},
      {"4, 8", WindowPadding{4, 8}},
      {" 4\t,8 ", WindowPadding{4, 8}},
      {"+1_000", WindowPadding{1000, 1000}},
      {"0,4294967295", WindowPadding{0, 4294967295}},
      {"0x4", invalid},
      {"4,8,9", invalid},
      {"4,", invalid},
      {",4", invalid},
      {"-1", invalid},
      {"4294967296", invalid},
      {"", invalid},
      {std::nullopt, fail(Error::ValueRequired)},
  };
  for (const auto& c : cases) {
    // No row expects 7 or 9, so a side written before a failure would show.
    WindowPadding padding{7, 9};
    const Result<void> result = padding.parse(c.text);
    EXPECT_EQ(result ? Result<WindowPadding>(padding) : fail(result.error()), c.expected)
        << c.text.value_or("(none)");
    if (!result) {
      EXPECT_EQ(padding, (WindowPadding{7, 9}));
    }
  }
}

TEST(WindowPadding, WritesOneNumberWhenTheSidesAreEqual) {
  EXPECT_EQ(formatted(WindowPadding{3, 3}), "3");
  EXPECT_EQ(formatted(WindowPadding{3, 5}), "3,5");
  for (const WindowPadding padding : {WindowPadding{0, 0}, {2, 4}, {4294967295, 1}}) {
    WindowPadding reread;
    ASSERT_TRUE(reread.parse(formatted(padding)));
    EXPECT_EQ(reread, padding);
  }
}

}  // namespace
}  // namespace nimbrel::config
