/*
 * Feeds a table of texts through inlineOnlyMarkdown and compares each complete result, so a
 * misplaced backslash or a lost blank fails as surely as a missing escape. Rows that must change
 * stand beside near twins that must not, such as "***" and "*emphasis*".
 */
#include "base/InlineMarkdown.h"

#include <gtest/gtest.h>

namespace {

TEST(InlineMarkdown, EscapesWhatWouldOpenABlockAndKeepsInlineConstructs) {
  const struct {
    const char* text;
    const char* prepared;
    const char* why;
  } cases[] = {
      {"**bold** and *it*", "**bold** and *it*", "inline emphasis is left alone"},
      {"# not a heading", "\\# not a heading", "a heading"},
      {"> not a quote", "\\> not a quote", "a quote"},
      {"- item", "\\- item", "a bullet"},
      {"* item", "\\* item", "a star bullet"},
      {"*emphasis*", "*emphasis*", "a star starting emphasis"},
      {"***", "\\***", "a thematic break"},
      {"___", "\\___", "an underscore break"},
      {"_it_", "_it_", "underscore emphasis"},
      {"1. first", "1\\. first", "an ordered item"},
      {"2024) year", "2024\\) year", "a parenthesis item"},
      {"3.14 is pi", "3.14 is pi", "a number that opens nothing"},
      {"```swift", "\\```swift", "a fence"},
      {"~~gone~~", "~~gone~~", "strikethrough"},
      {"[a]: http://x", "\\[a]: http://x", "a link definition"},
      {"[a](http://x)", "[a](http://x)", "a link"},
      {"    indented", "indented", "indented code"},
      {"a\nb", "a  \nb", "a line break stays one"},
      {"a\n===", "a  \n\\===", "a setext underline"},
      {"| a | b |", "\\| a | b |", "a table row"},
      {"", "", "nothing"},
  };
  // The left side is a std::string, so the comparison goes by content although the table holds
  // char pointers. EXPECT lets the remaining rows run after one fails.
  for (const auto& test : cases) EXPECT_EQ(vorlix::inlineOnlyMarkdown(test.text), test.prepared) << test.why;
}

}  // namespace
