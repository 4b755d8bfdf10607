/*
 * Exercises matching, compile failures, flags, replacement, the time limit, shared use by threads
 * and text conversion. Expected ranges are {location, length} pairs in UTF-16 units, not bytes.
 * Most tests compile a pattern and assert that it compiled before using it, as the optional is
 * dereferenced afterwards.
 */
#include "base/IcuRegex.h"

#include <gtest/gtest.h>

#include <thread>

namespace vorlix {
namespace {

std::vector<Utf16Range> wholeRanges(const IcuRegex::Matches& found) {
  std::vector<Utf16Range> ranges;
  for (const IcuRegex::Match& match : found.matches) ranges.push_back(match.range());
  return ranges;
}

// In the emoji row the emoji fills units 0 and 1, "7" is at 2, the space at 3, the accented letter
// at 4, and "88" starts at 5. Counted in bytes, the second range would start at 8.
TEST(IcuRegex, FindsEveryMatchAtItsUtf16Place) {
  const struct {
    const char* pattern;
    const char* text;
    std::vector<Utf16Range> ranges;
    const char* reason;
  } cases[] = {
      {"[0-9]+", "a1b22", {{1, 1}, {3, 2}}, "plain ASCII"},
      {"[0-9]+", "\xF0\x9F\x98\x80" "7 \xC3\xA9" "88", {{2, 1}, {5, 2}}, "an emoji takes two units, e-acute one"},
      {"(?i)key", "KEY key Key", {{0, 3}, {4, 3}, {8, 3}}, "an inline flag"},
      {"(?m)^x$", "x\ny\nx", {{0, 1}, {4, 1}}, "multi-line anchors"},
      {"(?<![a-z])ab", "ab cab ab", {{0, 2}, {7, 2}}, "look-behind"},
      {"a[\\s\\S]+?z", "a1z a\nz", {{0, 3}, {4, 3}}, "a lazy run across a line break"},
      {"q", "", {}, "nothing in an empty text"},
  };
  for (const auto& row : cases) {
    const std::optional<IcuRegex> regex = IcuRegex::compile(row.pattern);
    ASSERT_TRUE(regex) << row.reason;
    const IcuRegex::Matches found = regex->findAll(toUtf16(row.text));
    EXPECT_FALSE(found.failure) << row.reason;
    EXPECT_EQ(wholeRanges(found), row.ranges) << row.reason;
  }
}

TEST(IcuRegex, ReportsGroupsThatTookNoPart) {
  const std::optional<IcuRegex> regex = IcuRegex::compile("(a)|(b)");
  ASSERT_TRUE(regex);
  EXPECT_EQ(regex->groupCount(), 2);
  const std::optional<IcuRegex::Match> match = regex->findFirst(u"xb", 0);
  ASSERT_TRUE(match);
  EXPECT_EQ(match->group(1), std::nullopt);
  EXPECT_EQ(match->group(2), (Utf16Range{1, 1}));
  EXPECT_EQ(match->group(3), std::nullopt);
  // Position 2 is the end of "ab" and a legal start; the search fails because no text is left to
  // match.
  EXPECT_FALSE(regex->findFirst(u"ab", 2));
}

TEST(IcuRegex, MatchesAtAPlaceWithTheTextBeforeInSight) {
  const std::optional<IcuRegex> regex = IcuRegex::compile("(?<![a-z])ab+");
  ASSERT_TRUE(regex);
  // The "c" before the position must block the match, which shows that the text is not cut off at
  // the position.
  EXPECT_FALSE(regex->matchAt(u"cab", 1));
  // An "x" stands at position 1, and an anchored match may not move on to the "ab" after it.
  EXPECT_FALSE(regex->matchAt(u" xab", 1));
  const std::optional<IcuRegex::Match> match = regex->matchAt(u" abbc ab", 1);
  ASSERT_TRUE(match);
  EXPECT_EQ(match->range(), (Utf16Range{1, 3}));
  // Position 3 lies beyond the two units of text, so it is refused before ICU searches.
  EXPECT_FALSE(regex->matchAt(u"ab", 3));
}

TEST(IcuRegex, RefusesWhatIcuRefusesAndHonoursItsFlags) {
  EXPECT_FALSE(IcuRegex::compile("(unclosed"));
  EXPECT_FALSE(IcuRegex::compile("[z-a]"));
  const std::optional<IcuRegex> folded = IcuRegex::compile("abc", {.flags = IcuRegex::caseInsensitive});
  ASSERT_TRUE(folded);
  EXPECT_EQ(wholeRanges(folded->findAll(u"ABC")), (std::vector<Utf16Range>{{0, 3}}));
}

TEST(IcuRegex, ReplacesWithTheLiteralText) {
  const std::optional<IcuRegex> regex = IcuRegex::compile("\\$[A-Z]+");
  ASSERT_TRUE(regex);
  // Both "$1" and the backslash are special in ICU's own replacement syntax, so this shows that
  // the text is inserted literally.
  EXPECT_EQ(regex->replaceAll(u"$HOME and $PATH!", u"$1\\"), u"$1\\ and $1\\!");
  EXPECT_EQ(regex->replaceAll(u"none", u"x"), u"none");
}

TEST(IcuRegex, StopsASearchAtItsTimeLimit) {
  const std::optional<IcuRegex> regex = IcuRegex::compile("(a+)+b", {.timeLimit = 1});
  ASSERT_TRUE(regex);
  // Without a "b" the nested repeats try a number of splits that grows exponentially with the 40
  // letters, so the search runs into the limit instead of finishing.
  const IcuRegex::Matches found = regex->findAll(toUtf16(std::string(40, 'a') + "c"));
  EXPECT_TRUE(found.matches.empty());
  EXPECT_EQ(found.failure, IcuRegex::Failure::timeLimit);
}

TEST(IcuRegex, OneExpressionServesSeveralThreads) {
  const std::optional<IcuRegex> regex = IcuRegex::compile("[0-9]+");
  ASSERT_TRUE(regex);
  std::vector<std::thread> threads;
  // Each thread adds to its own element, so the counts need no lock; the vector is sized
  // beforehand and never grows.
  std::vector<std::size_t> counts(4);
  for (std::size_t index = 0; index < counts.size(); ++index) {
    threads.emplace_back([&, index] {
      for (int round = 0; round < 200; ++round) counts[index] += regex->findAll(u"1 22 333").matches.size();
    });
  }
  for (std::thread& thread : threads) thread.join();
  // Three matches in each of 200 rounds make 600.
  for (const std::size_t count : counts) EXPECT_EQ(count, 600u);
}

TEST(IcuRegex, ConvertsBetweenUtf8AndUtf16) {
  EXPECT_EQ(toUtf16("a\xF0\x9F\x98\x80"), u"a\U0001F600");
  EXPECT_EQ(toUtf8(u"a\U0001F600"), "a\xF0\x9F\x98\x80");
  EXPECT_EQ(toUtf16("a\xFFz"), u"a\uFFFDz");
  // A lone high surrogate has no UTF-8 form, so the three bytes expected are those of U+FFFD.
  EXPECT_EQ(toUtf8(std::u16string(1, u'\xD800')), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace vorlix
