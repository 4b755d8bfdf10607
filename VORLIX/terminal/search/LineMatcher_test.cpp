/*
 * Checks LineMatcher through its two calls, make() and matches(). Tables of cases cover plain and
 * regular queries with and without case, and the exact message for expressions that ICU refuses.
 * One more test reuses a single matcher over several lines, since the regex path keeps state
 * between calls.
 */
#include "terminal/search/LineMatcher.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vorlix {
namespace {

// Builds a fresh matcher for one line. A query that fails to compile is reported with its message
// and then gives false, so the empty result is not dereferenced.
bool matches(std::string_view pattern, bool regex, bool caseSensitive, std::string_view line) {
  std::expected<LineMatcher, std::string> matcher = LineMatcher::make(pattern, regex, caseSensitive);
  EXPECT_TRUE(matcher.has_value()) << pattern << ": " << (matcher ? "" : matcher.error());
  return matcher && matcher->matches(line);
}

TEST(LineMatcher, PlainAndRegularQueriesWithAndWithoutCase) {
  struct Case {
    const char* pattern;
    bool regex;
    bool caseSensitive;
    const char* line;
    bool expected;
  };
  // The last Unicode cases mark the limits of folding: "İ" folds to i and U+0307 and so equals
  // that sequence, while the single letter "é" and an E with a combining accent stay different.
  const std::vector<Case> cases = {
      {"alpha", false, false, "ALPHA-two", true},
      {"alpha", false, true, "ALPHA-two", false},
      {"alpha", false, true, "say alpha-one", true},
      {"a.c", false, false, "abc", false},  // plain text is not an expression
      {"a.c", false, false, "xa.cx", true},
      {"a.c", true, false, "xABCx", true},
      {"a.c", true, true, "xABCx", false},
      {"^needle-\\d+", true, false, "needle-11-p11", true},
      {"^needle", true, false, "  needle", false},
      {"straße", false, false, "STRASSE", true},  // full case folding
      {"ΣΊΣΥΦΟΣ", false, false, "σίσυφος", true},
      {"İ", false, false, "i\u0307", true},
      {"é", false, false, "E\u0301", false},  // folding, not normalisation
      {"x", false, false, "", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(matches(c.pattern, c.regex, c.caseSensitive, c.line), c.expected)
        << c.pattern << (c.regex ? " (regex)" : "") << (c.caseSensitive ? " (case)" : "") << " in " << c.line;
  }
}

// Each call has to replace the line read before: the hit in "foo" must not carry over to "bar",
// nor the miss in "bar" to "OOPS".
TEST(LineMatcher, OneMatcherTestsManyLines) {
  std::expected<LineMatcher, std::string> matcher = LineMatcher::make("o+", true, false);
  ASSERT_TRUE(matcher);
  EXPECT_TRUE(matcher->matches("foo"));
  EXPECT_FALSE(matcher->matches("bar"));
  EXPECT_TRUE(matcher->matches("OOPS"));
}

// The offsets are ICU's: where its parser stood when it gave up.
TEST(LineMatcher, AnExpressionThatDoesNotCompileNamesTheReasonAndWhere) {
  struct Case {
    const char* pattern;
    const char* message;
  };
  // The first two cases share one ICU error code and differ only by the character before the
  // offset. In "a{2,1}" the offset 6 lies just after the closing brace.
  const std::vector<Case> cases = {
      {"(", "Invalid regular expression: missing closing parenthesis at offset 1"},
      {"a)", "Invalid regular expression: unmatched closing parenthesis at offset 2"},
      {"[", "Invalid regular expression: missing closing bracket at offset 1"},
      {"a{2,1}", "Invalid regular expression: maximum less than minimum in {min,max} at offset 6"},
      {"*", "Invalid regular expression: syntax error at offset 1"},
  };
  for (const Case& c : cases) {
    const std::expected<LineMatcher, std::string> matcher = LineMatcher::make(c.pattern, true, false);
    ASSERT_FALSE(matcher.has_value()) << c.pattern;
    EXPECT_EQ(matcher.error(), c.message) << c.pattern;
  }
  EXPECT_TRUE(LineMatcher::make("(", false, false).has_value()) << "plain text compiles nothing";
}

}  // namespace
}  // namespace vorlix
