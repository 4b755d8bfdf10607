/*
 * Draws the page list in test frames without a real window and compares what comes out as lines of
 * text, filled rectangles and child window sizes. Pages builds a bare list with a chosen amount of
 * history, for the scrollbar, region and pin tests; Fed runs escape sequences through a terminal,
 * for the tests of page contents. Each frame call draws once, and the rectangles and children
 * looked up afterwards belong to that frame, so a test has to draw before it measures. The drag
 * tests depend on state that is carried from frame to frame.
 */
#include "inspector/PageListView.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "inspector/TestFrame.h"
#include "terminal/TestStream.h"

namespace nimbrel::inspector {
namespace {

using terminal::PageList;
using terminal::Pin;
using testing::TestFrame;
using Viewport = PageList::Viewport;

// Given as a maximum size that is not 0, so that the scrollbar counts the history rows.
constexpr std::size_t no_limit = std::numeric_limits<std::size_t>::max();

// The table rows from the first one that starts with `first` on, as far as
// they are indented as much.
std::vector<std::string> section(const std::vector<std::string>& lines, const std::string& first) {
  // If no line matches, begin is the end of the lines and the result is empty, which a comparison
  // with expected rows then reports.
  const auto begin =
      std::find_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.starts_with(first); });
  // The indentation up to and including the first bar: "    | Hyperlink IDs" gives "    |". A
  // `first` without a bar gives an empty prefix, and the section then runs to the last line.
  const std::string row_start = first.substr(0, first.find('|') + 1);
  const auto end =
      std::find_if(begin, lines.end(), [&](const std::string& line) { return !line.starts_with(row_start); });
  return {begin, end};
}

// Those rows without the header row.
std::vector<std::string> tableRows(const std::vector<std::string>& lines, const std::string& header) {
  std::vector<std::string> rows = section(lines, header);
  if (!rows.empty()) rows.erase(rows.begin());
  return rows;
}

// A page list of `rows` active rows and `history` rows above them.
struct Pages {
  // Each grow adds one row, so the list ends up with rows + history rows: 5 and 20 make 25.
  Pages(std::uint16_t cols, std::uint16_t rows, std::uint64_t history, std::size_t max_size)
      : list(heapAllocator(), cols, rows, max_size) {
    EXPECT_TRUE(list.init());
    for (std::uint64_t i = 0; i < history; ++i) EXPECT_TRUE(list.grow());
  }

  std::vector<std::string> frame(int open_depth = 0) {
    return TestFrame::lines(view.frame([&] { renderPageList(list); }, open_depth));
  }

  PageList list;
  TestFrame view;
};

// --- Scrollbar ---

struct Strip {
  ImRect background;
  ImRect thumb;
};

// The two parts are told apart from the rest of the frame by their fill colours alone, so the
// counts must be exactly one. On a mismatch the test fails here and gets empty rectangles instead
// of an index out of range.
Strip strip(TestFrame& frame) {
  const std::vector<ImRect> background = frame.rectangles(ImGui::GetColorU32(ImGuiCol_ScrollbarBg));
  const std::vector<ImRect> thumb = frame.rectangles(ImGui::GetColorU32(ImGuiCol_ScrollbarGrab));
  EXPECT_EQ(background.size(), 1u);
  EXPECT_EQ(thumb.size(), 1u);
  if (background.size() != 1 || thumb.size() != 1) return {};
  return {background[0], thumb[0]};
}

std::vector<std::string> scrollInfo(std::uint64_t total, std::uint64_t offset, std::uint64_t len) {
  return {fmt::format("| Total | (?) | {} |", total), fmt::format("| Offset | (?) | {} |", offset),
          fmt::format("| Length | (?) | {} |", len)};
}

// The closing bar in "| Total |" keeps this from matching the "| Total Rows |" line of the summary
// above.
std::vector<std::string> shownScrollInfo(const std::vector<std::string>& lines) { return section(lines, "| Total |"); }

TEST(PageListScrollbar, WithoutScrollbackTheThumbFillsTheStripInEveryViewportMode) {
  for (const Viewport viewport : {Viewport::active, Viewport::top, Viewport::pin}) {
    SCOPED_TRACE(int(viewport));
    // The least budget still keeps some history rows.
    Pages pages(10, 5, 20, 0);
    ASSERT_EQ(pages.list.total_rows, 25u);
    // The mode is set directly, with no pin placed for it. That is enough because a maximum size
    // of 0 settles the scroll state before the mode is looked at.
    pages.list.viewport = viewport;
    const std::vector<std::string> lines = pages.frame();
    EXPECT_EQ(shownScrollInfo(lines), scrollInfo(5, 0, 5));
    const Strip shown = strip(pages.view);
    EXPECT_EQ(shown.thumb.Min.x, shown.background.Min.x);
    EXPECT_EQ(shown.thumb.Max.x, shown.background.Max.x);
    EXPECT_EQ(shown.thumb.Min.y, shown.background.Min.y);
    EXPECT_EQ(shown.thumb.Max.y, shown.background.Max.y);
  }
}

TEST(PageListScrollbar, TheThumbStandsAtTheViewportsOffset) {
  struct Case {
    Viewport viewport;
    std::uint64_t offset;
  };
  // The active area starts below all the history: 400 rows less the 20 shown is 380.
  for (const Case& c : {Case{Viewport::active, 380}, Case{Viewport::top, 0}}) {
    Pages pages(10, 20, 380, no_limit);
    pages.list.viewport = c.viewport;
    EXPECT_EQ(shownScrollInfo(pages.frame()), scrollInfo(400, c.offset, 20));
    const Strip shown = strip(pages.view);
    const float width = shown.background.GetWidth();
    EXPECT_FLOAT_EQ(shown.thumb.Min.x, shown.background.Min.x + float(c.offset) / 400.0F * width);
    // The width is the difference of two rounded edges, so it is compared with a tolerance.
    EXPECT_NEAR(shown.thumb.GetWidth(), 20.0F / 400.0F * width, 1e-3);
    EXPECT_EQ(shown.thumb.Min.y, shown.background.Min.y);
    EXPECT_EQ(shown.thumb.Max.y, shown.background.Max.y);
  }
}

TEST(PageListScrollbar, ANarrowThumbIsFourPixelsWide) {
  // 5 of 5005 rows over about 2000 pixels would be 2 pixels.
  Pages pages(10, 5, 5000, no_limit);
  pages.frame();
  const Strip shown = strip(pages.view);
  // Makes sure the strip is narrow enough for the minimum to apply; on a much wider one the test
  // would prove nothing.
  ASSERT_LT(5.0F / 5005.0F * shown.background.GetWidth(), 4.0F);
  EXPECT_FLOAT_EQ(shown.thumb.GetWidth(), 4.0F);
  // The thumb starts 5 rows before the strip's end and is 4 pixels wide from there, so it sticks
  // out past the end by 4 pixels less the width of those 5 rows.
  EXPECT_FLOAT_EQ(shown.thumb.Max.x, shown.background.Max.x - 5.0F / 5005.0F * shown.background.GetWidth() + 4.0F);
}

TEST(PageListScrollbar, APinnedViewportsOffsetIsWorkedOutOnceAndCached) {
  Pages pages(10, 5, 45, no_limit);
  // Scrolling to a pin leaves the offset empty; drawing the frame is what fills it in.
  pages.list.scroll(Pin{.node = pages.list.first, .y = 7});
  ASSERT_EQ(pages.list.viewport, Viewport::pin);
  ASSERT_FALSE(pages.list.viewport_pin_row_offset);
  EXPECT_EQ(shownScrollInfo(pages.frame()), scrollInfo(50, 7, 5));
  EXPECT_EQ(pages.list.viewport_pin_row_offset, 7u);
  // The next frame takes the cached offset as it is, without counting.
  pages.list.viewport_pin_row_offset = 3;
  EXPECT_EQ(shownScrollInfo(pages.frame()), scrollInfo(50, 3, 5));
  EXPECT_EQ(pages.list.viewport_pin_row_offset, 3u);
}

// Drags the strip of a list of 100 rows, 5 of them active, across frames.
class PageListDrag : public ::testing::Test {
 protected:
  // The first frame shows where the strip lies, the second has the pointer over it and the third
  // presses the button. The press comes after a frame with the pointer in place, so that it lands
  // on the strip and starts a drag.
  PageListDrag() : pages(10, 5, 95, no_limit) {
    pages.frame();
    const Strip shown = strip(pages.view);
    // The list has 100 rows, so one row is a hundredth of the strip.
    row_width = shown.background.GetWidth() / 100.0F;
    pointer = shown.background.GetCenter();
    moveTo(pointer);
    pages.frame();
    pages.view.io().MouseDown[0] = true;
    pages.frame();
  }

  // Only sets the input; the list scrolls when the next frame is drawn.
  void moveTo(ImVec2 at) {
    pointer = at;
    pages.view.io().MousePos = at;
  }

  // The viewport's top row counted from the first row.
  std::uint64_t top() {
    return pages.list.pointFromPin(terminal::point::Tag::screen, pages.list.topLeftPin(terminal::point::Tag::viewport))
        ->y;
  }

  Pages pages;
  float row_width = 0;
  ImVec2 pointer;
};

TEST_F(PageListDrag, LessThanARowPerFrameScrollsNothingAndIsLost) {
  ASSERT_EQ(top(), 95u);
  for (int i = 0; i < 5; ++i) {
    // Each move is cut from -0.6 rows to 0 and the drag is measured afresh, so the five moves, 3
    // rows together, add up to nothing.
    moveTo({pointer.x - 0.6F * row_width, pointer.y});
    pages.frame();
    EXPECT_EQ(top(), 95u);
  }
  // A scroll by 0 rows is not passed on to the list, so the viewport keeps following the active
  // area.
  EXPECT_EQ(pages.list.viewport, Viewport::active);
}

TEST_F(PageListDrag, DraggingLeftScrollsUpAndRightScrollsDown) {
  // The fraction is dropped at each step: 95 - 3 = 92, then 92 - 10 = 82, then 82 + 4 = 86.
  // Targets between whole rows also keep small rounding of the pointer's position from changing
  // the count.
  moveTo({pointer.x - 3.5F * row_width, pointer.y});
  pages.frame();
  EXPECT_EQ(top(), 92u);
  moveTo({pointer.x - 10.2F * row_width, pointer.y});
  pages.frame();
  EXPECT_EQ(top(), 82u);
  moveTo({pointer.x + 4.5F * row_width, pointer.y});
  pages.frame();
  EXPECT_EQ(top(), 86u);
  // The table shows the state before this frame's scroll.
  moveTo({pointer.x + 1.5F * row_width, pointer.y});
  EXPECT_EQ(shownScrollInfo(pages.frame()), scrollInfo(100, 86, 5));
  EXPECT_EQ(top(), 87u);
}

TEST_F(PageListDrag, ReleasedTheStripScrollsNoMore) {
  // The release gets a frame of its own before the move. A drag still held would have scrolled up
  // by 20 rows, to 75.
  pages.view.io().MouseDown[0] = false;
  pages.frame();
  moveTo({pointer.x - 20.0F * row_width, pointer.y});
  pages.frame();
  EXPECT_EQ(top(), 95u);
}

// --- Overview and regions ---

TEST(PageListOverview, ShowsTheListsFigures) {
  // A maximum size of 0 is not shown as 0: the list reports its least budget, which the expected
  // row takes from min_max_size. The one tracked pin is the list's own viewport pin.
  Pages pages(10, 5, 20, 0);
  const std::vector<std::string> lines = pages.frame();
  EXPECT_EQ(section(lines, "| Active Grid | (?) | 10c x 5r |"),
            (std::vector<std::string>{
                "| Active Grid | (?) | 10c x 5r |",
                "| Pages | (?) | 1 |",
                "| Total Rows | (?) | 25 |",
                "| Page Bytes | (?) | 400 KiB |",
                fmt::format("| Max Size | (?) | {} KiB |", pages.list.min_max_size / 1024),
                "| Viewport | (?) | active |",
                "| Tracked Pins | (?) | 1 |",
            }));
}

TEST(PageListRegions, EachRegionsCornersAsPointsOfIt) {
  struct Case {
    std::uint64_t history;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      // No history: the active area begins at the first row.
      {0,
       {
           "| active | (?) | (0, 0) | (9, 4) |",
           "| viewport | (?) | (0, 0) | (9, 4) |",
           "| screen | (?) | (0, 0) | (9, 4) |",
           "| history | (?) | (0, 0) | (empty) |",
       }},
      {20,
       {
           "| active | (?) | (0, 0) | (9, 4) |",
           "| viewport | (?) | (0, 0) | (9, 4) |",
           "| screen | (?) | (0, 0) | (9, 24) |",
           "| history | (?) | (0, 0) | (9, 19) |",
       }},
  };
  for (const Case& c : cases) {
    Pages pages(10, 5, c.history, no_limit);
    // At the top, the viewport and the active area are different rows of the 25, yet both read (0,
    // 0) to (9, 4), as each is counted from its own corner. The history's last row is 19, just
    // above the active area's first row, 20.
    pages.list.scroll(terminal::scroll::Top{});
    EXPECT_EQ(tableRows(pages.frame(), "| Region | | Top-Left | Bottom-Right |"), c.rows);
  }
}

// --- Tracked pins ---

TEST(PageListTrackedPins, EachPinsFirstMatchingStateIsShown) {
  Pages pages(10, 5, 20, no_limit);
  PageList& list = pages.list;
  // This places the viewport's own pin at row 10. It was tracked before the others and so comes
  // last, as row 5, where it reads "viewport top" because the place is tested before the address.
  list.scroll(Pin{.node = list.first, .y = 10});
  const std::vector<terminal::TrackedPin> pins = [&] {
    std::vector<terminal::TrackedPin> tracked;
    // Newest first in the list's order.
    for (const Pin& pin : {Pin{.node = list.first, .y = 3, .x = 2}, Pin{.node = list.first, .y = 4, .garbage = true},
                           Pin{.node = list.first, .y = 10}, Pin{.node = list.first, .y = 20, .garbage = true},
                           Pin{.node = list.first, .y = 20, .x = 1}}) {
      tracked.push_back(*list.trackPin(pin));
    }
    return tracked;
  }();
  // The active area begins at row 25 - 5 = 20. The pin at (1, 20) is on that row but not in column
  // 0, so it is only "tracked", while the garbage pin at (0, 20) is "active top".
  const std::vector<std::string> lines = section(pages.frame(), "| Index | Pin | Context | Dirty | State |");
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "| Index | Pin | Context | Dirty | State |",
                       "| 0 | (1, 20) | screen (1, 20) | clean | tracked |",
                       "| 1 | (0, 20) | screen (0, 20) | clean | active top |",
                       "| 2 | (0, 10) | screen (0, 10) | clean | viewport top |",
                       "| 3 | (0, 4) | screen (0, 4) | clean | garbage |",
                       "| 4 | (2, 3) | screen (2, 3) | clean | tracked |",
                       "| 5 | (0, 10) | screen (0, 10) | clean | viewport top |",
                   }));
}

TEST(PageListTrackedPins, ActiveTopWinsOverViewportTopAndGarbage) {
  Pages pages(10, 5, 20, no_limit);
  const terminal::TrackedPin pin = *pages.list.trackPin(Pin{.node = pages.list.first, .y = 20, .garbage = true});
  // The viewport shows the active area: its top-left is the same place.
  EXPECT_EQ(section(pages.frame(), "| 0 |"), (std::vector<std::string>{
                                                 "| 0 | (0, 20) | screen (0, 20) | clean | active top |",
                                                 "| 1 | (0, 0) | screen (0, 0) | clean | viewport pin |",
                                             }));
}

// --- Pages ---

// A terminal fed `output`, its screen's pages drawn with each page open.
struct Fed {
  explicit Fed(std::string_view output, std::uint16_t cols = 30, std::uint16_t rows = 5) : term(cols, rows) {
    term.feed(output);
  }

  // The depth of 1 opens the page entries but leaves the "> Details" nodes inside them closed.
  std::vector<std::string> frame() {
    return TestFrame::lines(view.frame([&] { renderPageList(term.screen().pages); }, 1));
  }

  terminal::StreamTerminal term;
  TestFrame view;
};

// Text of `count` cells, each in a style of its own.
std::string styledCells(int count) {
  std::string output;
  // Sets indexed foreground colours from 1 to count, one for each X, so count must stay within the
  // 255 remaining palette entries.
  for (int i = 0; i < count; ++i) output += fmt::format("\x1b[38;5;{}mX", i + 1);
  return output + "\x1b[m";
}

float lineHeights(const ImGuiWindow* window) { return window->Size.y / ImGui::GetTextLineHeightWithSpacing(); }

TEST(PageListPages, TheStylesChildIsTwoLinesTallerThanItsRowsUpToEight) {
  struct Case {
    int styles;
    float lines;
  };
  // The height is min(styles, 8) + 2 lines: 3 give 5, 8 give 10, and 20 also give 10.
  for (const Case& c : {Case{3, 5.0F}, Case{8, 10.0F}, Case{20, 10.0F}}) {
    SCOPED_TRACE(c.styles);
    Fed fed(styledCells(c.styles));
    const std::vector<std::string> lines = fed.frame();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "| Foreground (?) | default |"), 0);
    // The last style's row is looked for even with 20 styles, where it lies below the visible part
    // of the child.
    EXPECT_TRUE(std::find(lines.begin(), lines.end(), fmt::format("| {} | 1 | > Details", c.styles)) != lines.end());
    const ImGuiWindow* child = fed.view.child("##page_styles");
    // Stops the test here, as lineHeights reads through the pointer.
    ASSERT_NE(child, nullptr);
    EXPECT_FLOAT_EQ(lineHeights(child), c.lines);
  }
}

TEST(PageListPages, OnlyTheDefaultStyleShowsNoStylesInUse) {
  Fed fed("plain");
  const std::vector<std::string> lines = fed.frame();
  EXPECT_TRUE(std::find(lines.begin(), lines.end(), "    (no styles in use)") != lines.end());
  EXPECT_EQ(fed.view.child("##page_styles"), nullptr);
}

TEST(PageListPages, HyperlinksShowTheirIdsAndUris) {
  // The first link covers two cells and has no id, hence 2 references and a dash; the second
  // covers one cell and names its id.
  Fed fed("\x1b]8;;http://a.example\x1b\\ab\x1b]8;id=x7;file:///tmp\x1b\\c\x1b]8;;\x1b\\");
  const std::vector<std::string> lines = fed.frame();
  EXPECT_EQ(section(lines, "| ID | Refs | Explicit ID | URI |"), (std::vector<std::string>{
                                                                        "| ID | Refs | Explicit ID | URI |",
                                                                        "| 1 | 2 | - | http://a.example |",
                                                                        "| 2 | 1 | x7 | file:///tmp |",
                                                                    }));
  EXPECT_EQ(section(lines, "    | Hyperlink IDs"), std::vector<std::string>{"    | Hyperlink IDs | (?) | 2 | 3 |"});
  // Two links and the same two extra lines as the styles child.
  EXPECT_FLOAT_EQ(lineHeights(fed.view.child("##page_hyperlinks")), 4.0F);
}

TEST(PageListPages, NoHyperlinksShowNoneInUse) {
  const std::vector<std::string> lines = Fed("plain").frame();
  EXPECT_TRUE(std::find(lines.begin(), lines.end(), "    (no hyperlinks in use)") != lines.end());
}

TEST(PageListPages, TheTextColumnCountsCellsWithACodePoint) {
  // Spaces count; erased cells and cells that only carry a background do not.
  Fed fed("a b\r\n  \r\n\x1b[41m\x1b[2K\x1b[m\r\nxyz\r\x1b[K\r\n\x1b[1mA\x1b[m", 10, 5);
  // Row 1 holds two typed spaces and counts 2. Row 2 is erased with a red background and row 3 is
  // overwritten by an erase after a carriage return, so both count 0. Only the bold A in row 4
  // counts as styled.
  EXPECT_EQ(section(fed.frame(), "| Row | Text |"),
            (std::vector<std::string>{
                "| Row | Text | Dirty | Wrap | Cont | Styled | Grapheme | Link | Prompt | Kitty |",
                "| 0 | 3 | yes | - | - | - | - | - | none | - |",
                "| 1 | 2 | yes | - | - | - | - | - | none | - |",
                "| 2 | 0 | yes | - | - | - | - | - | none | - |",
                "| 3 | 0 | yes | - | - | - | - | - | none | - |",
                "| 4 | 1 | yes | - | - | yes | - | - | none | - |",
            }));
}

TEST(PageListPages, RowFlagsAndPrompts) {
  // A wrapped row, a prompt, a continued prompt line, then a kitty
  // placeholder and a combined character.
  Fed fed(
      "0123456789ab\r\n\x1b]133;A\x1b\\$ \r\n\x1b]133;A;k=s\x1b\\> \x1b]133;C\x1b\\\r\n"
      "\U0010EEEE"
      "e\u0301",
      10, 5);
  // Twelve characters in 10 columns fill row 0 and continue with two in row 1, which puts "yes"
  // under Wrap in the first and under Cont in the second.
  const std::vector<std::string> rows = tableRows(fed.frame(), "| Row | Text |");
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0], "| 0 | 10 | yes | yes | - | - | - | - | none | - |");
  EXPECT_EQ(rows[1], "| 1 | 2 | yes | - | yes | - | - | - | none | - |");
  EXPECT_EQ(rows[2], "| 2 | 2 | yes | - | - | - | - | - | prompt | - |");
  EXPECT_EQ(rows[3], "| 3 | 2 | yes | - | - | - | - | - | prompt_continuation | - |");
  // The accent joins the e in its cell, so the row counts 2 cells with the placeholder, and is
  // marked both as grapheme and as kitty.
  EXPECT_EQ(rows[4], "| 4 | 2 | yes | - | - | - | yes | - | none | yes |");
}

TEST(PageListPages, AHundredRowsFillAChildOfFourteenLines) {
  Fed fed("", 10, 100);
  const std::vector<std::string> lines = fed.frame();
  const std::vector<std::string> rows = tableRows(lines, "| Row | Text |");
  ASSERT_EQ(rows.size(), 100u);
  // The last row is emitted although the child is far shorter than the table. Nothing was written
  // to it, so it is not dirty.
  EXPECT_EQ(rows[99], "| 99 | 0 | - | - | - | - | - | - | none | - |");
  EXPECT_FLOAT_EQ(lineHeights(fed.view.child("##page_rows")), 14.0F);
}

TEST(PageListPages, TheSummaryLineMarksTheActiveAndViewportPages) {
  Fed fed("x", 10, 5);
  PageList& list = fed.term.screen().pages;
  // A second page holding the active area's last row.
  ASSERT_TRUE(list.split(list.first, 4));
  std::vector<std::string> lines = fed.frame();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("> Page"); }),
            2);
  EXPECT_TRUE(std::find(lines.begin(), lines.end(), "> Page 1 10c x 1r rows 4..4") != lines.end());
  // The marks go to the page that holds the top-left corner. Page 1 has a row of the active area
  // but carries no mark.
  EXPECT_TRUE(std::find(lines.begin(), lines.end(), "> Page 0 10c x 4r rows 0..3 active viewport dirty") !=
              lines.end());
}

TEST(PageListPages, AThousandPagesAreNumberedFromTheFirstAndDrawnFromTheLast) {
  Pages pages(10, 5, 0, no_limit);
  PageList& list = pages.list;
  // Pages of one row each, split off the first page's rows.
  const std::uint16_t rows_per_page = list.first->page.capacity.rows;
  for (std::uint64_t i = 0; i < 995; ++i) ASSERT_TRUE(list.grow());
  // All 1000 rows must fit in the first page, since the splitting below starts from a single page.
  ASSERT_GE(rows_per_page, 1000u);
  ASSERT_EQ(list.first, list.last);
  PageList::Node* node = list.first;
  // Each split leaves one row in the node and goes on with the new node that holds the rest, so
  // 999 splits make 1000 pages.
  for (int i = 0; i < 999; ++i) node = *list.split(node, 1);
  ASSERT_EQ(list.total_rows, 1000u);
  std::vector<std::string> drawn;
  for (const std::string& line : pages.frame()) {
    // Cutting before the column count leaves just "> Page" and its number.
    if (line.starts_with("> Page ")) drawn.push_back(line.substr(0, line.find(" 10c")));
  }
  ASSERT_EQ(drawn.size(), 1000u);
  // The last page is drawn first, so line k holds page 999 - k.
  for (int k = 0; k < 1000; ++k) ASSERT_EQ(drawn[std::size_t(k)], fmt::format("> Page {}", 999 - k));
}

}  // namespace
}  // namespace nimbrel::inspector
