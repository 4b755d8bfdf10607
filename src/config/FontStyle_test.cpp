/*
 * Checks that style texts are read, written and read again to the same value, and that a failed
 * read leaves the earlier style in place.
 */
#include "config/FontStyle.h"

#include <gtest/gtest.h>

#include "base/TestWriters.h"
#include "support/TestAllocators.h"

namespace nimbrel::config {
namespace {

using input::testing::formatted;
using Kind = FontStyle::Kind;

TEST(FontStyle, ReadsFalseDefaultOrAName) {
  const struct {
    std::optional<std::string_view> text;
    Result<FontStyle> expected;
    std::string_view written;
  } cases[] = {
      {"false", FontStyle{Kind::false_, ""}, "false"},
      {"default", FontStyle{Kind::default_, ""}, "default"},
      {"Heavy", FontStyle{Kind::name, "Heavy"}, "Heavy"},
      {"False", FontStyle{Kind::name, "False"}, "False"},
      {"Semi Bold", FontStyle{Kind::name, "Semi Bold"}, "Semi Bold"},
      {std::nullopt, fail(Error::ValueRequired), ""},
  };
  for (const auto& c : cases) {
    Arena arena;
    // Starting from a named style shows two things: a failure keeps "Previous", and "false" or
    // "default" clears the name along with the kind.
    FontStyle style{Kind::name, "Previous"};
    const Result<void> result = style.parseCLI(arena, c.text);
    if (!c.expected) {
      EXPECT_EQ(result, fail(c.expected.error()));
      EXPECT_EQ(style, (FontStyle{Kind::name, "Previous"}));
      continue;
    }
    ASSERT_TRUE(result) << *c.text;
    EXPECT_EQ(style, *c.expected) << *c.text;
    EXPECT_EQ(formatted(style), c.written);

    // The second pass starts from a default style, so the written text alone must carry the kind
    // and the name.
    FontStyle again;
    ASSERT_TRUE(again.parseCLI(arena, formatted(style)));
    EXPECT_EQ(again, style) << *c.text;
  }
}

TEST(FontStyle, OutOfMemoryKeepsTheStyle) {
  testing::FailingAllocator upstream(1);
  Arena arena(upstream);
  // The starting kind is not name, so an assignment made before the copy succeeded would show up
  // in the check below.
  FontStyle style{Kind::false_, ""};
  EXPECT_EQ(style.parseCLI(arena, "Heavy"), fail(Error::OutOfMemory));
  EXPECT_EQ(style.kind, Kind::false_);
}

}  // namespace
}  // namespace nimbrel::config
