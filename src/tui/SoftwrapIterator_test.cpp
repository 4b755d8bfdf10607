#include "tui/SoftwrapIterator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tui/unicode/GraphemeIterator.h"

namespace nimbrel::tui {
namespace {

using ::testing::ElementsAreArray;

struct WrapCase {
  const char* name;
  std::string_view text;
  std::optional<std::uint16_t> max_width;
  std::vector<std::string> lines;
  std::vector<std::uint16_t> widths;
};

// "e" with a combining acute accent: one cluster of three bytes.
#define E_ACUTE "e\xcc\x81"

TEST(SoftwrapIterator, LinesAndTheirWidths) {
  const WrapCase cases[] = {
      {"two words at width 7", "hello world", 7, {"hello", "world"}, {5, 5}},
      {"the space that fits stays on the line", "abcde fg", 4, {"abcd", "e fg"}, {4, 4}},
      {"trailing blanks make no line", "abcde   \t ", 5, {"abcde"}, {5}},
      {"trailing blanks before a line break", "ab  \ncd", 2, {"ab", "cd"}, {2, 2}},
      {"a long word breaks between letters", "abcdefghij", 4, {"abcd", "efgh", "ij"}, {4, 4, 2}},
      {"a long word after a short one", "ab cdefgh", 4, {"ab c", "defg", "h"}, {4, 4, 1}},
      {"never inside a cluster", E_ACUTE E_ACUTE E_ACUTE, 2, {E_ACUTE E_ACUTE, E_ACUTE}, {2, 1}},
      {"a wide character wider than the width", "漢字", 1, {"漢", "字"}, {2, 2}},
      {"blanks before the first word go", "   hello", 6, {"hello"}, {5}},
      {"leading blanks that fit stay", "  hi", 6, {"  hi"}, {4}},
      {"LF, CR and CR LF end source lines", "a\r\nb\rc\nd", 9, {"a", "b", "c", "d"}, {1, 1, 1, 1}},
      {"an empty source line", "a\n\nb", 9, {"a", "", "b"}, {1, 0, 1}},
      {"a final break starts no line", "a\n", 9, {"a"}, {1}},
      {"an empty text has no lines", "", 9, {}, {}},
      {"a tab takes eight columns", "a\tb", 10, {"a\tb"}, {10}},
      {"a tab that does not fit", "a\tb", 9, {"a", "b"}, {1, 1}},
      {"without a width nothing wraps", "hello world  ", std::nullopt, {"hello world"}, {11}},
  };
  for (const WrapCase& c : cases) {
    SCOPED_TRACE(c.name);
    SoftwrapIterator lines(c.text, c.max_width, WidthMethod::unicode);
    std::vector<std::string> texts;
    std::vector<std::uint16_t> widths;
    for (std::optional<SoftwrapIterator::Line> line = lines.next(); line; line = lines.next()) {
      ASSERT_LT(texts.size(), 10u) << "runs on";
      texts.emplace_back(line->bytes);
      widths.push_back(line->width);
    }
    EXPECT_THAT(texts, ElementsAreArray(c.lines));
    EXPECT_THAT(widths, ElementsAreArray(c.widths));
  }
}

// Whatever the width, the lines together hold every byte of the text but
// blanks and line breaks, in order, and none is wider than the width
// unless it is a single cluster.
TEST(SoftwrapIterator, LinesKeepEveryVisibleByteInOrder) {
  const std::string_view text = "The quick\tbrown  fox " E_ACUTE "l" E_ACUTE "phant\r\n漢字かな jumps\rover";
  const auto visible = [](std::string_view bytes) {
    std::string kept;
    for (const char c : bytes) {
      if (c != ' ' && c != '\t' && c != '\r' && c != '\n') kept += c;
    }
    return kept;
  };
  for (std::uint16_t width = 1; width <= 30; ++width) {
    SCOPED_TRACE(width);
    SoftwrapIterator lines(text, width, WidthMethod::unicode);
    std::string joined;
    for (std::optional<SoftwrapIterator::Line> line = lines.next(); line; line = lines.next()) {
      EXPECT_EQ(line->width, textColumns(line->bytes, WidthMethod::unicode));
      if (line->width > width) {
        unicode::GraphemeIterator clusters(line->bytes);
        EXPECT_TRUE(clusters.next());
        EXPECT_FALSE(clusters.next()) << line->bytes;
      }
      joined += line->bytes;
    }
    EXPECT_EQ(visible(joined), visible(text));
  }
}

}  // namespace
}  // namespace nimbrel::tui
