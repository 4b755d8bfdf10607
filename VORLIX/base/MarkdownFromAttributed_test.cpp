/*
 * Compares the exact Markdown for a table of small rich texts, then checks body size, heading
 * level and the rendering of a single run on their own. Small builders make the runs, fonts and
 * paragraphs, leaving attributes they don't name at their defaults, so that a case shows just what
 * it is about.
 */
#include "base/MarkdownFromAttributed.h"

#include <gtest/gtest.h>

namespace {

using vorlix::AttributedFont;
using vorlix::AttributedParagraph;
using vorlix::AttributedRun;
using vorlix::AttributedText;
using vorlix::ListMarkerFormat;
namespace convert = vorlix::MarkdownFromAttributed;

AttributedRun run(std::string text, AttributedFont font = {}) { return {.text = std::move(text), .font = font}; }
// Leaves the font unset, whereas run() sets one even when called with text alone.
AttributedRun unstyled(std::string text) { return {.text = std::move(text)}; }
AttributedFont sized(double points) { return {.pointSize = points}; }
AttributedFont bold() { return {.bold = true}; }
AttributedFont fixed() { return {.fixedPitch = true}; }

// The number of lists is the item's depth, and the last one picks its marker.
AttributedParagraph paragraph(std::vector<AttributedRun> runs, std::vector<ListMarkerFormat> lists = {}) {
  return {.lists = std::move(lists), .runs = std::move(runs)};
}

// One row of the table; the reason is printed when the row fails.
struct Case {
  const char* why;
  AttributedText text;
  const char* markdown;
};

TEST(MarkdownFromAttributed, ConvertsTheRichTextCases) {
  // Built apart from the table because run() takes only text and a font, not strikethrough or a
  // link.
  AttributedRun linked = run("all", {.bold = true, .italic = true});
  linked.strikethrough = true;
  linked.link = "https://x.org/a";
  // In the heading row the long paragraph makes 14 the body size: 26 / 14 is 1.86 for level 1, 20
  // / 14 is 1.43 for level 2, and 16 / 14 is 1.14, just under the 1.15 of level 3. In the marker
  // row the tab after "no marker here" is the 15th unit, past the 12 searched, so it stays.
  const Case cases[] = {
      {"plain text escapes backslashes, backticks and asterisks only",
       {{paragraph({run(R"(a*b `c` \d _e_ [f] #g)")})}},
       R"(a\*b \`c\` \\d _e_ [f] #g)"},
      {"white space stays outside the markers", {{paragraph({run("x"), run(" bold ", bold()), run("y")})}}, "x **bold** y"},
      {"strikethrough, bold, italic, then the link", {{paragraph({linked})}}, "[***~~all~~***](https://x.org/a)"},
      {"a fixed-pitch run is an unescaped code span without other markers",
       {{paragraph({run("use "), run("a*b", {.bold = true, .fixedPitch = true}), run(" now")})}},
       "use `a*b` now"},
      {"neighbours of one style merge", {{paragraph({run("a", bold()), run("b", bold())})}}, "**ab**"},
      {"headings by size over the body, without bold markers",
       {{paragraph({run("Title", {.pointSize = 26, .bold = true})}), paragraph({run("Section", sized(20))}),
         paragraph({run("Almost", sized(16))}),
         paragraph({run("body text that is long enough to set the body size", sized(14))})}},
       "# Title\n\n## Section\n\nAlmost\n\nbody text that is long enough to set the body size"},
      {"fixed-pitch paragraphs make one fence; one in a list stays an item",
       {{paragraph({run("int a;", fixed())}), paragraph({run("a = *p;", fixed())}), paragraph({run("}", fixed())}),
         paragraph({run("code", fixed())}, {ListMarkerFormat::bullet})}},
       "```\nint a;\na = *p;\n}\n```\n\n- `code`"},
      {"list items join with one newline, then a blank line",
       {{paragraph({run("one")}, {ListMarkerFormat::bullet}),
         paragraph({run("two")}, {ListMarkerFormat::bullet, ListMarkerFormat::lowerRoman}),
         paragraph({run("after")})}},
       "- one\n  1. two\n\nafter"},
      {"a list marker up to the last tab in the first 12 units goes",
       {{paragraph({run("\t1.\titem")}, {ListMarkerFormat::decimal}),
         paragraph({run("no marker here\tkept")}, {ListMarkerFormat::decimal})}},
       "1. item\n1. no marker here\tkept"},
      {"a line start that would open a block is protected",
       {{paragraph({run("- dash")}), paragraph({run("-dash")}), paragraph({run("# hash")}), paragraph({run("> quote")}),
         paragraph({run("+ plus")})}},
       "\\- dash\n\n-dash\n\n\\# hash\n\n\\> quote\n\n\\+ plus"},
      {"blank paragraphs add nothing", {{paragraph({run(" \t ")}), paragraph({}), paragraph({run("x")})}}, "x"},
      {"text without fonts has no headings and no code",
       {{paragraph({unstyled("Big")}), paragraph({unstyled("small")})}},
       "Big\n\nsmall"},
  };
  for (const Case& test : cases) EXPECT_EQ(convert::markdown(test.text), test.markdown) << test.why;
}

TEST(MarkdownFromAttributed, TheBodySizeIsTheSizeOfMostText) {
  EXPECT_EQ(convert::bodyFontSize({{paragraph({unstyled("no fonts")})}}), 12);
  EXPECT_EQ(convert::bodyFontSize({}), 12);
  // Weighted by UTF-16 length: "éé" counts 2, "😀😀" 4.
  EXPECT_EQ(convert::bodyFontSize({{paragraph({run("😀😀", sized(20)), run("ééé", sized(9))})}}), 20);
  // The unstyled run is the longest but has no size to count for, so 3 units at 9 beat 2 units at
  // 20.
  EXPECT_EQ(convert::bodyFontSize({{paragraph({run("ab", sized(20)), unstyled("longer text"), run("abc", sized(9))})}}),
            9);
}

TEST(MarkdownFromAttributed, HeadingLevelsComeFromTheFirstCharacter) {
  // Only the first run counts: 26 / 14 is 1.86, and the small "y" after it changes nothing.
  EXPECT_EQ(convert::headingLevel(paragraph({run("x", sized(26)), run("y", sized(10))}), 14), 1);
  // The empty run at 30 is skipped, and 16.2 / 14 is 1.157, just enough for level 3.
  EXPECT_EQ(convert::headingLevel(paragraph({run("", sized(30)), run("x", sized(16.2))}), 14), 3);
  EXPECT_EQ(convert::headingLevel(paragraph({run("x", sized(16))}), 14), std::nullopt);
  EXPECT_EQ(convert::headingLevel(paragraph({unstyled("x")}), 14), std::nullopt);
  // A body size of zero gives no level instead of a division by zero.
  EXPECT_EQ(convert::headingLevel(paragraph({run("x", sized(30))}), 0), std::nullopt);
}

// In UTF-8 the two spaces of the first check take 2 and 3 bytes, so the cuts around the core must
// count bytes, not characters.
TEST(MarkdownFromAttributed, RunsSplitWhiteSpaceByTheUnicodeProperty) {
  // U+00A0 and U+3000 are white space; a run of white space alone stays.
  EXPECT_EQ(convert::renderRun({.text = "\u00A0x\u3000", .bold = true}, false), "\u00A0**x**\u3000");
  // With no core to wrap, the bold markers are left out.
  EXPECT_EQ(convert::renderRun({.text = "  ", .bold = true}, false), "  ");
  EXPECT_EQ(convert::renderRun({.text = "x", .bold = true}, true), "x");
  // The blanks end up outside the link as well as the code span, and the asterisk gets no
  // backslash.
  EXPECT_EQ(convert::renderRun({.text = " a* ", .code = true, .link = "u"}, false), " [`a*`](u) ");
}

}  // namespace
