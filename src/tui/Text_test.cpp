/*
 * Draws texts and compares the cells, joined row by row into strings, with the rows expected.
 * Layout rules are one table of cases run through a single loop; sizes, blank cells, wide
 * characters and a failed allocation have tests of their own. Where drawing succeeds, the cells
 * live in an arena declared before the surface, so they are still there when the expectations read
 * them.
 */
#include "tui/Text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Arena.h"
#include "support/TestAllocators.h"

namespace nimbrel::tui {
namespace {

using ::testing::ElementsAreArray;

// Differs from the default style, so a cell that missed the text's style would show.
constexpr Style bold{.bold = true};

// The surface's rows, each its cells' graphemes side by side.
std::vector<std::string> rowsOf(const Surface& surface) {
  // Sized by the height, so a row without cells still appears as an empty string. The division
  // below runs only when there are cells, hence never with a width of 0.
  std::vector<std::string> rows(surface.size.height);
  for (std::size_t index = 0; index < surface.cells.size(); ++index) {
    rows[index / surface.size.width] += surface.cells[index].char_.grapheme;
  }
  return rows;
}

struct DrawCase {
  const char* name;
  Text text;
  std::optional<std::uint16_t> max_width;
  std::vector<std::string> rows;
};

TEST(TextDraw, LaysOutAndCutsLines) {
  using enum Text::TextAlign;
  using enum Text::Overflow;
  using enum Text::WidthBasis;
  // The surface is as wide as the longest line unless a case asks for the parent's width:
  // "ab\nabcd" with a maximum of 10 is 4 wide, so its first row is "ab" and two blanks. In the
  // case of the tab cut at width 6, the tab would run from column 1 to 9, so the ellipsis takes
  // column 1 and four blanks follow.
  const DrawCase cases[] = {
      {"CR LF ends a line", {.text = "ab\r\ncd", .softwrap = false}, 10, {"ab", "cd"}},
      {"LF ends a line", {.text = "ab\ncd", .softwrap = false}, 10, {"ab", "cd"}},
      {"CR ends a line", {.text = "ab\rcd", .softwrap = false}, 10, {"ab", "cd"}},
      {"two words wrap at width 7", {.text = "hello world"}, 7, {"hello", "world"}},
      {"an ellipsis ends a word too wide",
       {.text = "abcdef", .softwrap = false, .overflow = ellipsis, .widthBasis = parent}, 4, {"abc…"}},
      {"a word too wide is clipped",
       {.text = "abcdef", .softwrap = false, .overflow = clip, .widthBasis = parent}, 4, {"abcd"}},
      {"a line that fits keeps its last column",
       {.text = "abcd", .softwrap = false, .widthBasis = parent}, 4, {"abcd"}},
      {"a tab with soft wrap", {.text = "a\tb"}, 20, {"a        b"}},
      {"a tab without soft wrap", {.text = "a\tb", .softwrap = false}, 20, {"a        b"}},
      {"a tab that reaches the last column ends with an ellipsis",
       {.text = "a\tb", .softwrap = false, .widthBasis = parent}, 6, {"a…    "}},
      {"left", {.text = "ab\nabcd", .textAlign = left}, 10, {"ab  ", "abcd"}},
      {"center, rounded down", {.text = "ab\nabcde", .textAlign = center}, 10, {" ab  ", "abcde"}},
      {"right", {.text = "ab\nabcd", .textAlign = right}, 10, {"  ab", "abcd"}},
      {"the width of the parent", {.text = "ab", .textAlign = right, .widthBasis = parent}, 5, {"   ab"}},
      {"an empty text has no rows", {.text = ""}, 10, {}},
      {"a wide character at width 1", {.text = "漢字"}, 1, {"漢", "字"}},
  };
  for (const DrawCase& c : cases) {
    SCOPED_TRACE(c.name);
    config::Arena frame;
    const Result<Surface> surface = c.text.draw({.allocator = frame, .max_width = c.max_width});
    ASSERT_TRUE(surface);
    EXPECT_THAT(rowsOf(*surface), ElementsAreArray(c.rows));
    // Holds because the surface's widget carries the address of the very Text that was drawn.
    EXPECT_EQ(surface->widget, c.text.widget());
    EXPECT_EQ(surface->widget.event_handler, nullptr);
    EXPECT_TRUE(surface->children.empty());
  }
}

TEST(TextDraw, AMaximumWidthOfZeroGivesTheMinimumSizeWithoutCells) {
  config::Arena frame;
  const Text text{.text = "hello"};
  // The zero maximum is answered before the text is measured: the minimum size 3x2 comes back as
  // it is, with none of the 6 cells it would need.
  const Result<Surface> surface = text.draw({.allocator = frame, .min_width = 3, .min_height = 2, .max_width = 0});
  ASSERT_TRUE(surface);
  EXPECT_EQ(surface->size.width, 3);
  EXPECT_EQ(surface->size.height, 2);
  EXPECT_TRUE(surface->cells.empty());
}

TEST(TextDraw, CellsAreBlankInTheTextStyleUpToTheMinimumSize) {
  config::Arena frame;
  const Text text{.text = "ab\ncdefgh", .style = bold};
  // Without a maximum, the width is the larger of 8 and the longest line's 6, and the height the
  // larger of 3 and the 2 lines. The third row gets no line and shows the blank fill.
  const Result<Surface> surface = text.draw({.allocator = frame, .min_width = 8, .min_height = 3});
  ASSERT_TRUE(surface);
  EXPECT_THAT(rowsOf(*surface), ElementsAreArray({"ab      ", "cdefgh  ", "        "}));
  for (const Cell& cell : surface->cells) EXPECT_EQ(cell.style, bold);
  // Index 4 is in the first row, past "ab": a blank cell counts as one column, not zero.
  EXPECT_EQ(surface->cells[4].char_.width, 1);
}

TEST(TextDraw, LinesAreCountedUpToTheMaximumHeight) {
  config::Arena frame;
  const Text text{.text = "ab\ncdefgh\nij"};
  // Soft wrap is on by default, so "cdefgh" splits at 4 columns. "ab" and "cdef" already make the
  // two lines allowed, and the rest is neither counted nor drawn.
  const Result<Surface> surface = text.draw({.allocator = frame, .max_width = 4, .max_height = 2});
  ASSERT_TRUE(surface);
  EXPECT_THAT(rowsOf(*surface), ElementsAreArray({"ab  ", "cdef"}));
}

TEST(TextDraw, AWideCharacterTakesItsWidth) {
  config::Arena frame;
  const Text text{.text = "漢a"};
  const Result<Surface> surface = text.draw({.allocator = frame, .max_width = 10});
  ASSERT_TRUE(surface);
  // Stops the test on a wrong width, since the cells up to index 2 are read below.
  ASSERT_EQ(surface->size.width, 3);
  EXPECT_EQ(surface->cells[0].char_.grapheme, "漢");
  EXPECT_EQ(surface->cells[0].char_.width, 2);
  // The second column of the wide character keeps its blank, and "a" starts at column 2.
  EXPECT_EQ(surface->cells[1].char_.grapheme, " ");
  EXPECT_EQ(surface->cells[2].char_.grapheme, "a");
}

TEST(TextDraw, FailsWhenTheCellsCannotBeHad) {
  // Set to fail the first allocation, which is the one for the cells. The text must not be empty,
  // as a surface of no cells allocates nothing and would succeed.
  testing::FailingAllocator allocator(1);
  const Text text{.text = "hello"};
  const Result<Surface> surface = text.draw({.allocator = allocator, .max_width = 10});
  ASSERT_FALSE(surface);
  EXPECT_EQ(surface.error(), Error::OutOfMemory);
}

}  // namespace
}  // namespace nimbrel::tui
