/*
 * Checks child windows, borders, fills and printing against small screens, mostly through tables
 * of cases. Each case gets a fresh TestScreen, whose rows() gives the cells as strings in which a
 * dot is a cell nothing was written to. Windows in the tables have no screen, so the loops copy
 * them and set the pointer. Separate tests look at what rows() does not show: style, link, width
 * and the wrap mark.
 */
#include "tui/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tui/TestScreen.h"

namespace nimbrel::tui {
namespace {

using testing::TestScreen;

constexpr Style red{.fg = Color::index(1)};

struct ChildCase {
  const char* name;
  Window parent;  // its screen is set by the test
  ChildOptions options;
  std::vector<std::string> rows;  // of a 10 x 3 screen afterwards
  Window inner;                   // without its screen
};

TEST(Window, ChildWindowsAndTheirBorders) {
  // Offset 5 in a parent of width 4 leaves width 0, so no border is drawn, yet the inner origin
  // still moves to 6. The last two cases show clipping. Offset -2 and width 5 cover screen columns
  // -2 to 2, so two columns lie left of the screen. In the other, the parent's -3 and the child's
  // offset 1 give -2: the child's columns 0 and 1 are hidden though screen columns 1 and 2 exist,
  // and drawing starts at column 3.
  const ChildCase cases[] = {
      {"rounded border all round",
       {.width = 10, .height = 3},
       {.border = {.where = BorderOptions::all}},
       {"╭────────╮", "│........│", "╰────────╯"},
       {.x_off = 1, .y_off = 1, .width = 8, .height = 1}},
      {"square border all round",
       {.width = 10, .height = 3},
       {.x_off = 1, .width = 4, .border = {.glyphs = BorderOptions::single_square, .where = BorderOptions::all}},
       {".┌──┐.....", ".│..│.....", ".└──┘....."},
       {.x_off = 2, .y_off = 1, .width = 2, .height = 1}},
      {"custom glyphs in their order",
       {.width = 10, .height = 3},
       {.width = 3, .border = {.glyphs = {"1", "-", "2", "|", "3", "4"}, .where = BorderOptions::all}},
       {"1-2.......", "|.|.......", "4-3......."},
       {.x_off = 1, .y_off = 1, .width = 1, .height = 1}},
      {"right side only: no corners, the offset unchanged",
       {.width = 10, .height = 3},
       {.width = 4, .border = {.where = BorderOptions::right}},
       {"...│......", "...│......", "...│......"},
       {.width = 3, .height = 3}},
      {"top and left as a set",
       {.width = 10, .height = 3},
       {.width = 3, .height = 2, .border = {.where = BorderOptions::top | BorderOptions::left}},
       {"╭──.......", "│.........", ".........."},
       {.x_off = 1, .y_off = 1, .width = 2, .height = 1}},
      {"bottom only",
       {.width = 10, .height = 3},
       {.y_off = 1, .width = 2, .border = {.where = BorderOptions::bottom}},
       {"..........", "..........", "──........"},
       {.y_off = 1, .width = 2, .height = 1}},
      {"beyond the parent's width: nothing at all",
       {.width = 4, .height = 3},
       {.x_off = 5, .border = {.where = BorderOptions::all}},
       {"..........", "..........", ".........."},
       {.x_off = 6, .y_off = 1, .width = 0, .height = 1}},
      {"a size larger than what is left is cut to it",
       {.width = 10, .height = 3},
       {.x_off = 7, .width = 20, .height = 9, .border = {.where = BorderOptions::all}},
       {".......╭─╮", ".......│.│", ".......╰─╯"},
       {.x_off = 8, .y_off = 1, .width = 1, .height = 1}},
      {"starting left of the screen: the clipped part is not drawn",
       {.width = 10, .height = 3},
       {.x_off = -2, .width = 5, .border = {.where = BorderOptions::all}},
       {"──╮.......", "..│.......", "──╯......."},
       {.x_off = -1, .y_off = 1, .parent_x_off = -1, .width = 3, .height = 1}},
      {"inside a parent reaching left of its own parent",
       {.x_off = 0, .parent_x_off = -3, .width = 10, .height = 3},
       {.x_off = 1, .width = 5, .border = {.where = BorderOptions::all}},
       {"...──╮....", ".....│....", "...──╯...."},
       {.x_off = 2, .y_off = 1, .parent_x_off = -1, .width = 3, .height = 1}},
  };
  for (const ChildCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestScreen test(10, 3);
    Window parent = c.parent;
    parent.screen = &test.screen;
    const Window inner = parent.child(c.options);
    EXPECT_EQ(test.rows(), c.rows);
    EXPECT_EQ(inner.screen, &test.screen);
    // Compared field by field, so that a failure names the value that differs.
    EXPECT_EQ(inner.x_off, c.inner.x_off);
    EXPECT_EQ(inner.y_off, c.inner.y_off);
    EXPECT_EQ(inner.parent_x_off, c.inner.parent_x_off);
    EXPECT_EQ(inner.parent_y_off, c.inner.parent_y_off);
    EXPECT_EQ(inner.width, c.inner.width);
    EXPECT_EQ(inner.height, c.inner.height);
  }
}

TEST(Window, BorderCellsCarryTheBorderStyleAndWidthOne) {
  // At 4 x 2 a full border takes all eight cells, four corners and four horizontals, so the loop
  // need not pick them out.
  TestScreen test(4, 2);
  (void)Window::of(test.screen).child({.border = {.where = BorderOptions::all, .style = red}});
  for (const Cell& cell : test.cells) {
    EXPECT_EQ(cell.style, red);
    EXPECT_EQ(cell.char_.width, 1);
    EXPECT_FALSE(cell.default_);
  }
}

struct FillCase {
  const char* name;
  Window window;
  std::vector<std::string> rows;  // of a 5 x 3 screen afterwards
};

TEST(Window, FillCoversTheRectangleOnTheScreen) {
  // The first case covers whole rows and takes the single fill; the others with visible cells go
  // row by row. x_off 3 and y_off 2 leave columns 3 and 4 of row 2. x_off -6 with width 5 ends
  // before column 0, and x_off 5 begins where the screen ends, so neither writes.
  const FillCase cases[] = {
      {"the whole screen", {.width = 5, .height = 3}, {"#####", "#####", "#####"}},
      {"inside", {.x_off = 1, .y_off = 1, .width = 2, .height = 1}, {".....", ".##..", "....."}},
      {"past the right and bottom edges",
       {.x_off = 3, .y_off = 2, .width = 9, .height = 9},
       {".....", ".....", "...##"}},
      {"left of the screen: only what remains of its width", {.x_off = -3, .width = 5, .height = 1},
       {"##...", ".....", "....."}},
      {"above the screen", {.y_off = -2, .width = 1, .height = 3}, {"#....", ".....", "....."}},
      {"wholly left of the screen", {.x_off = -6, .width = 5, .height = 3}, {".....", ".....", "....."}},
      {"right of the screen", {.x_off = 5, .width = 5, .height = 3}, {".....", ".....", "....."}},
  };
  for (const FillCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestScreen test(5, 3);
    Window window = c.window;
    window.screen = &test.screen;
    window.fill(Cell{.char_ = {"#", 1}});
    EXPECT_EQ(test.rows(), c.rows);
  }
}

using Wrap = PrintOptions::Wrap;

// One print into a window covering a screen of width x height. The result is in window
// coordinates.
struct PrintCase {
  const char* name;
  std::uint16_t width;
  std::uint16_t height;
  std::vector<std::string_view> texts;  // one segment each
  PrintOptions options;
  std::vector<std::string> rows;
  PrintResult result;
};

TEST(Window, PrintWrapsAsAsked) {
  // The literals are split before b because b is a hex digit and would be read as part of the
  // escape. The wide cluster goes in column 1 and advances by 2, so b lands in column 3 and the
  // dot between is the column left unwritten. A final row equal to the height is no overflow in
  // itself: "ab\r\ncd\rx" ends at {0, 3, false} with everything printed, whereas "ab cd" in one
  // row of 3 has cd left over and gives {0, 1, true}.
  const PrintCase cases[] = {
      {"grapheme wrap", 4, 3, {"abcdef"}, {}, {"abcd", "ef..", "...."}, {2, 1, false}},
      {"grapheme wrap ending at the edge", 4, 3, {"abcd"}, {}, {"abcd", "....", "...."}, {0, 1, false}},
      {"grapheme wrap out of rows", 2, 2, {"abcde"}, {}, {"ab", "cd"}, {0, 2, true}},
      {"grapheme wrap at a line feed", 4, 2, {"ab\ncd"}, {}, {"ab..", "cd.."}, {2, 1, false}},
      {"grapheme wrap from the offsets", 4, 2, {"xyz"}, {.row_offset = 1, .col_offset = 2}, {"....", "..xy"},
       {0, 2, true}},
      {"grapheme wrap across segments", 3, 2, {"ab", "cd"}, {}, {"abc", "d.."}, {1, 1, false}},
      {"a wide character", 4, 1, {"a\xe4\xb8\x80" "b"}, {}, {"a\xe4\xb8\x80.b"}, {0, 1, false}},
      {"a grapheme of width 0 is skipped", 4, 1, {"a\xe2\x80\x8b" "b"}, {}, {"ab.."}, {2, 0, false}},
      {"no wrap stops at a line feed", 6, 2, {"ab\ncd"}, {.wrap = Wrap::none}, {"ab....", "......"}, {2, 0, true}},
      {"no wrap stops at the edge", 3, 1, {"abcd"}, {.wrap = Wrap::none}, {"abc"}, {3, 0, true}},
      {"no wrap, everything fits", 3, 1, {"ab"}, {.wrap = Wrap::none}, {"ab."}, {2, 0, false}},
      {"word wrap", 8, 2, {"hello world"}, {.wrap = Wrap::word}, {"hello ..", "world..."}, {5, 1, false}},
      {"word wrap, a break inside the segment", 8, 3, {"ab\ncd"}, {.wrap = Wrap::word},
       {"ab......", "cd......", "........"}, {0, 2, false}},
      {"word wrap, carriage return and line feed are one break", 8, 3, {"ab\r\ncd\rx"}, {.wrap = Wrap::word},
       {"ab......", "cd......", "x......."}, {0, 3, false}},
      {"word wrap, a segment without a break stays on its row", 8, 1, {"ab", "cd"}, {.wrap = Wrap::word},
       {"abcd...."}, {4, 0, false}},
      {"word wrap breaks a word wider than the window", 3, 3, {"abcdefg"}, {.wrap = Wrap::word},
       {"abc", "def", "g.."}, {1, 2, false}},
      {"word wrap skips the blanks after a soft wrap", 3, 2, {"abc  d"}, {.wrap = Wrap::word}, {"abc", "d.."},
       {1, 1, false}},
      {"word wrap drops the rest of a blank run at the edge", 4, 2, {"ab     c"}, {.wrap = Wrap::word},
       {"ab  ", "c..."}, {1, 1, false}},
      {"word wrap, a tab is eight blanks", 10, 1, {"a\tb"}, {.wrap = Wrap::word}, {"a        b"}, {0, 1, false}},
      {"word wrap out of rows", 3, 1, {"ab cd"}, {.wrap = Wrap::word}, {"ab "}, {0, 1, true}},
  };
  for (const PrintCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Segment> segments;
    for (const std::string_view text : c.texts) segments.push_back({.text = text, .style = red});

    TestScreen measured(c.width, c.height);
    PrintOptions dry = c.options;
    // The dry run must find the same end as the real one, so that it can measure text before it is
    // printed.
    dry.commit = false;
    EXPECT_EQ(Window::of(measured.screen).print(segments, dry), c.result);
    // An untouched screen of the same size is the reference.
    EXPECT_EQ(measured.rows(), TestScreen(c.width, c.height).rows()) << "commit false wrote cells";

    TestScreen test(c.width, c.height);
    EXPECT_EQ(Window::of(test.screen).print(segments, c.options), c.result);
    EXPECT_EQ(test.rows(), c.rows);
  }
}

TEST(Window, PrintedCellsHoldTheSegmentsStyleLinkAndWidth) {
  TestScreen test(4, 2);
  // Default options mean grapheme wrap. At width 4, a takes column 0 and the wide cluster columns
  // 1 and 2, with its width of 2 kept in the leading cell. The text ends short of the edge, so a
  // isn't marked as wrapped.
  const Segment segments[] = {{.text = "a\xe4\xb8\x80", .style = red, .link = {"https://x.example", "id=1"}}};
  (void)Window::of(test.screen).print(segments, {});
  const Cell& a = test.screen.at(0, 0);
  const Cell& wide = test.screen.at(1, 0);
  EXPECT_EQ(a.style, red);
  EXPECT_EQ(a.link.uri, "https://x.example");
  EXPECT_EQ(a.link.params, "id=1");
  EXPECT_EQ(a.char_.width, 1);
  EXPECT_EQ(wide.char_.width, 2);
  EXPECT_FALSE(a.wrapped);
  EXPECT_FALSE(a.default_);
}

TEST(Window, GraphemeWrapMarksTheCellThatReachesTheEdge) {
  TestScreen test(4, 2);
  const Segment segments[] = {{.text = "abcdef"}};
  (void)Window::of(test.screen).print(segments, {});
  // d stands in column 3, and 3 + 1 reaches the width of 4; f in row 1 ends at 2, short of it.
  for (std::uint16_t col = 0; col < 4; ++col) EXPECT_EQ(test.screen.at(col, 0).wrapped, col == 3) << col;
  EXPECT_FALSE(test.screen.at(1, 1).wrapped);
}

TEST(Window, PrintIsClippedByTheWindow) {
  TestScreen test(6, 2);
  // Column 0 lies at screen column -1, so a is clipped while b and c land in columns 0 and 1.
  // Printing goes by the window's width alone and still reports three columns, with "def" left
  // over.
  const Window inner = Window::of(test.screen).child({.x_off = -1, .y_off = 1, .width = 3});
  const Segment segments[] = {{.text = "abcdef"}};
  EXPECT_EQ(inner.print(segments, {.wrap = Wrap::none}), (PrintResult{3, 0, true}));
  EXPECT_EQ(test.rows(), (std::vector<std::string>{"......", "bc...."}));
}

}  // namespace
}  // namespace nimbrel::tui
