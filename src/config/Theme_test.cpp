/*
 * Checks theme parsing against a table of texts, then the lifetime of the names and the error on
 * exhausted memory. Formatting is not exercised here.
 */
#include "config/Theme.h"

#include <gtest/gtest.h>

#include "support/TestAllocators.h"

namespace nimbrel::config {
namespace {

// The rows pin down the less obvious rules: blanks around fields are dropped, a later "light"
// replaces the earlier one, and a comma inside quotes belongs to the name. In the raw string, \n
// is an escape that decodes to a line feed; the ordinary string holds a real line feed inside the
// quotes, which is refused.
TEST(Theme, ReadsOneNameOrAPair) {
  const auto invalid = fail(Error::InvalidValue);
  const struct {
    std::optional<std::string_view> text;
    Result<Theme> expected;
  } cases[] = {
      {"Paper", Theme{"Paper", "Paper"}},
      {"  Paper Light\t", Theme{"Paper Light", "Paper Light"}},
      {"/themes/paper", Theme{"/themes/paper", "/themes/paper"}},
      {"light:Paper,dark:Night", Theme{"Paper", "Night"}},
      {"dark: Night , light: Paper", Theme{"Paper", "Night"}},
      {R"(light:"Paper Light",dark:"Night")", Theme{"Paper Light", "Night"}},
      {R"(light:"a,b",dark:"say \"x\"")", Theme{"a,b", "say \"x\""}},
      {"light:A,dark:B,light:C", Theme{"C", "B"}},
      {"light:Paper", invalid},
      {"foo=bar", invalid},
      {"light:A,dark:B,sepia:C", invalid},
      {"light:A,dark", invalid},
      {"Light:A,dark:B", invalid},
      {R"(light:"a\nb",dark:B)", Theme{"a\nb", "B"}},
      {"light:\"a\nb\",dark:B", invalid},
      {R"(light:"a,dark:B)", fail(Error::UnclosedQuote)},
      {R"(light:a\,dark:B)", fail(Error::IllegalEscape)},
      {"", fail(Error::ValueRequired)},
      {std::nullopt, fail(Error::ValueRequired)},
  };
  for (const auto& c : cases) {
    Arena arena;
    EXPECT_EQ(Theme::parse(c.text, arena), c.expected) << c.text.value_or("(none)");
  }
}

TEST(Theme, NamesAreZeroTerminatedCopies) {
  Arena arena;
  std::string text = R"(light:"Paper",dark:Night)";
  const Theme theme = *Theme::parse(text, arena);
  // Overwrites the source in place, so a name that still pointed into it would now read as x's.
  text.assign(text.size(), 'x');
  EXPECT_EQ(theme.light, "Paper");
  EXPECT_EQ(theme.dark, "Night");
  EXPECT_EQ(theme.light.data()[theme.light.size()], '\0');
  EXPECT_EQ(theme.dark.data()[theme.dark.size()], '\0');

  const Theme one = *Theme::parse("Paper", arena);
  // A single name is copied once and both views share that copy.
  EXPECT_EQ(one.light.data(), one.dark.data());
}

TEST(Theme, OutOfMemoryIsReturned) {
  // Makes the arena's first request for memory fail, which happens while a name is copied.
  testing::FailingAllocator upstream(1);
  Arena arena(upstream);
  EXPECT_EQ(Theme::parse("light:A,dark:B", arena), fail(Error::OutOfMemory));
}

}  // namespace
}  // namespace nimbrel::config
