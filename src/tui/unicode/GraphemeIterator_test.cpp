/*
 * Tests the iterator against hand-picked clusters, Unicode's own break test file and random bytes.
 * The helper clusters runs an iterator to its end and collects byte ranges, which the tests
 * compare directly or turn into texts. The cases explain single rules, the file covers the rules
 * in combination, and the random texts check only that the ranges tile the input, since no
 * expected clusters exist for them.
 */
#include "tui/unicode/GraphemeIterator.h"

#include <gtest/gtest.h>

#include <charconv>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "base/Utf8.h"

namespace nimbrel::tui::unicode {
namespace {

using Range = GraphemeIterator::Range;

std::vector<Range> clusters(std::string_view text) {
  GraphemeIterator iterator(text);
  std::vector<Range> ranges;
  while (const auto range = iterator.next()) ranges.push_back(*range);
  // An exhausted iterator has to stay exhausted, so one more call after the first empty result
  // gives nothing again.
  EXPECT_FALSE(iterator.next());
  return ranges;
}

// The cluster texts, for readable failures.
std::vector<std::string> clusterTexts(std::string_view text) {
  std::vector<std::string> texts;
  // The ranges are byte offsets into this same text. The view that substr gives becomes a string
  // here, because that conversion is explicit, which emplace_back allows and push_back would not.
  for (const Range range : clusters(text)) texts.emplace_back(text.substr(range.start, range.length));
  return texts;
}

struct ClusterCase {
  std::string_view text;
  std::vector<std::string> clusters;
  const char* why;
};

TEST(GraphemeIterator, Cases) {
  // The A after the invalid byte is written \x41 because a hex escape takes in every hex digit
  // that follows: \xC3A would be a single escape.
  const ClusterCase cases[] = {
      {"", {}, "empty text"},
      {"e\xCC\x81", {"e\xCC\x81"}, "e and a combining acute accent"},
      {"\xF0\x9F\x87\xA6\xF0\x9F\x87\xA7", {"\xF0\x9F\x87\xA6\xF0\x9F\x87\xA7"}, "two regional indicators: a flag"},
      {"\xF0\x9F\x87\xA6\xF0\x9F\x87\xA7\xF0\x9F\x87\xA8",
       {"\xF0\x9F\x87\xA6\xF0\x9F\x87\xA7", "\xF0\x9F\x87\xA8"},
       "three regional indicators: a flag and a lone indicator"},
      {"\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB", {"\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB"},
       "emoji, zero width joiner, emoji"},
      {"\r\n", {"\r\n"}, "CR LF"},
      {"\n\r", {"\n", "\r"}, "LF CR"},
      {"a\xCC\x81\r", {"a\xCC\x81", "\r"}, "a control after a cluster"},
      {"a\xF0\x9F\x8F\xBB", {"a\xF0\x9F\x8F\xBB"}, "an emoji modifier joins a letter too"},
      {"\xC3\x41", {"\xC3", "A"}, "an invalid byte is a cluster of its own"},
      {"\xE0\xA4\x95\xE0\xA5\x8D\xE0\xA4\xB7", {"\xE0\xA4\x95\xE0\xA5\x8D\xE0\xA4\xB7"}, "Devanagari conjunct"},
      {"\xE0\xA4\x95\xE2\x80\x8C\xE0\xA4\xB7", {"\xE0\xA4\x95\xE2\x80\x8C", "\xE0\xA4\xB7"},
       "zero width non-joiner ends the conjunct"},
  };
  for (const auto& c : cases) EXPECT_EQ(clusterTexts(c.text), c.clusters) << c.why;
}

TEST(GraphemeIterator, StepsReportTheBoundaryAfterEachCodepoint) {
  // The three boundaries come about differently: the accent holds the e open, the pair of accent
  // and x gives the second, and x has no successor, so the end of the text gives the third.
  GraphemeIterator iterator("e\xCC\x81x");
  std::vector<std::pair<char32_t, bool>> steps;
  while (const auto step = iterator.nextCodepoint()) steps.emplace_back(step->codepoint, step->boundary_after);
  const std::vector<std::pair<char32_t, bool>> expected = {{U'e', false}, {0x0301, true}, {U'x', true}};
  EXPECT_EQ(steps, expected);
}

// The source line is kept for the failure message; the clusters are byte ranges into text, in the
// form the iterator returns.
struct BreakTestLine {
  std::string source;
  std::string text;
  std::vector<Range> clusters;
};

// Each line: "÷" or "×", then code points each followed by a mark.
std::vector<BreakTestLine> readBreakTest() {
  std::ifstream file(NIMBREL_FIXTURES_DIR "/unicode/GraphemeBreakTest.txt");
  std::vector<BreakTestLine> lines;
  std::string source;
  while (std::getline(file, source)) {
    if (source.empty() || source.front() == '#') continue;
    BreakTestLine line{source, {}, {}};
    std::istringstream tokens(source);
    std::string token;
    tokens >> token;  // the mark before the first code point
    std::size_t start = 0;
    // For "÷ 0020 × 0308 ÷ 0020 ÷" the text grows to 1, 3 and 4 bytes, and the marks after the
    // second and third code points give the ranges {0, 3} and {3, 1}. Words are read in pairs, so
    // a line may hold nothing after its last mark.
    while (tokens >> token) {
      std::uint32_t codepoint = 0;
      std::from_chars(token.data(), token.data() + token.size(), codepoint, 16);
      line.text += nimbrel::unicode::encodeUtf8(char32_t(codepoint)).view();
      tokens >> token;
      // A "×" needs no action: start stays put and the cluster goes on growing. The mark at the
      // end of a line is what records its last cluster.
      if (token == "÷") {
        line.clusters.push_back({start, line.text.size() - start});
        start = line.text.size();
      }
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

// Unicode 17.0's test file, every line.
TEST(GraphemeIterator, UnicodeTestFile) {
  const auto lines = readBreakTest();
  // A file that cannot be opened reads as no lines, and the loop below would then pass without
  // comparing anything.
  ASSERT_EQ(lines.size(), 1093u);
  for (const auto& line : lines) EXPECT_EQ(clusters(line.text), line.clusters) << line.source;
}

// Whatever the bytes, the clusters follow one another from the first byte to
// the last, and none is empty.
TEST(GraphemeIterator, RangesCoverEveryByte) {
  // The fixed seed gives the same texts on every run, as the standard defines the output of
  // mt19937, so a failure can be repeated.
  std::mt19937 random(21);
  // Whole code points that bring the break rules into play, among them a joiner, a virama and two
  // kinds of Hangul syllable part; random bytes alone would seldom form them.
  const std::string_view pieces[] = {"a",           "\r",          "\n",          "\xCC\x81",
                                     "\xE2\x80\x8D", "\xF0\x9F\x87\xA6", "\xF0\x9F\x91\xA9", "\xE0\xA4\x95",
                                     "\xE0\xA5\x8D", "\xE1\x84\x80", "\xEA\xB0\x80"};
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    // Counts pieces, not bytes, from 0 to 23. With 0 the text is empty, and no range may come out.
    const int length = int(random() % 24);
    for (int i = 0; i < length; ++i) {
      // About one piece in three is a lone byte of any value, which often breaks a sequence and so
      // mixes U+FFFD into the clusters.
      if (random() % 3 == 0) {
        text.push_back(char(random() % 256));
      } else {
        text += pieces[random() % std::size(pieces)];
      }
    }
    std::size_t covered = 0;
    for (const Range range : clusters(text)) {
      // Equality rules out both gaps and overlaps. An empty range would pass this check, hence the
      // separate one for the length, and a lost tail shows only in the total after the loop.
      ASSERT_EQ(range.start, covered) << ::testing::PrintToString(text);
      ASSERT_GT(range.length, 0u);
      covered += range.length;
    }
    ASSERT_EQ(covered, text.size()) << ::testing::PrintToString(text);
  }
}

}  // namespace
}  // namespace nimbrel::tui::unicode
