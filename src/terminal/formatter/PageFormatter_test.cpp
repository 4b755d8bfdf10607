/*
 * Checks the page formatter's output byte for byte in plain, VT and HTML form. Helpers fill a 10
 * by 4 page, formatterOf points a formatter at it, and run formats it while collecting the text,
 * the trailing state and the point map. A table drives the first test, with a fresh page for each
 * case. The later tests look at what the text alone cannot show: blanks owed to a following page,
 * the cell that a byte names, and errors.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/TestWriters.h"
#include "support/TestAllocators.h"
#include "terminal/TestPage.h"
#include "terminal/formatter/PageFormatter.h"

namespace nimbrel::terminal::formatter {
namespace {

using input::testing::StringWriter;
using TrailingState = PageFormatter::TrailingState;

// Expected values depend on these 10 columns and 4 rows: column 9 is the last with text, and a
// start at column 10 is already outside the page.
constexpr PageCapacity small{
    .cols = 10, .rows = 4, .styles = 16, .hyperlink_bytes = 480, .grapheme_bytes = 64, .string_bytes = 256};

// Writes narrow text into row y from column x.
void put(TestPage& p, std::size_t y, std::size_t x, std::u32string_view text) {
  // Each code point takes one column, so wide characters go through putWide. A failed ASSERT
  // returns from this helper only; the calling test carries on, marked as failed.
  for (const char32_t c : text) ASSERT_TRUE(p.write(y, x++, std::u32string(1, c)));
}

// A wide character fills two cells, its code point at x and an empty spacer tail at x + 1, so text
// after it starts at x + 2.
void putWide(TestPage& p, std::size_t y, std::size_t x, char32_t c) {
  ASSERT_TRUE(p.write(y, x, std::u32string(1, c), Cell::Wide::wide));
  ASSERT_TRUE(p.write(y, x + 1, U"", Cell::Wide::spacer_tail));
}

void setBackground(TestPage& p, std::size_t y, std::size_t x, Rgb color) {
  Cell& cell = p.cell(y, x);
  cell.setContentTag(Cell::ContentTag::bg_color_rgb);
  cell.setColorRgb(color);
}

Style background(Rgb color) {
  Style style;
  style.bg_color = Style::Color::fromRgb(color);
  return style;
}

// Fields not set here keep their defaults, which give plain output up to the page's last cell. The
// formatter points at the page, so p must outlive it.
PageFormatter formatterOf(const TestPage& p, std::optional<TrailingState> trailing = std::nullopt,
                          std::uint16_t start_x = 0) {
  PageFormatter f;
  f.page = &p.page;
  f.trailing = trailing;
  f.start_x = start_x;
  return f;
}

struct Formatted {
  std::string text;
  TrailingState trailing;
  std::vector<PagePoint> points;
};

// Taken by value, so that the pointer to the local map is set in a copy. The points are copied out
// before the map is destroyed.
Formatted run(PageFormatter f) {
  nimbrel::testing::CountingAllocator allocator;
  PointMap map(allocator);
  f.point_map = &map;
  StringWriter out;
  const auto trailing = f.format(out);
  EXPECT_TRUE(trailing);
  return {out.text, trailing.value_or(TrailingState{}), {map.items().begin(), map.items().end()}};
}

struct Case {
  const char* name;
  std::function<void(TestPage&)> fill;
  std::function<void(PageFormatter&)> configure;
  std::string expected;
};

void none(PageFormatter&) {}
void empty(TestPage&) {}
void vt(PageFormatter& f) { f.opts.emit = Format::vt; }
void html(PageFormatter& f) { f.opts.emit = Format::html; }
void unwrap(PageFormatter& f) { f.opts.unwrap = true; }

// Row 0 "ab" soft-wrapped into row 1 "c".
void wrapped(TestPage& p) {
  // Columns 2 to 9 of row 0 stay blank. With unwrap these eight cells become spaces between b and
  // c; without it they are dropped at the line end.
  put(p, 0, 0, U"ab");
  p.row(0).setWrap(true);
  put(p, 1, 0, U"c");
  p.row(1).setCont(true);
}

// A wide character that did not fit row 0 and went to row 1.
void wideWrapped(TestPage& p) {
  // Nine letters leave only column 9 free, one cell too few for a wide character, so that cell
  // becomes a spacer head.
  put(p, 0, 0, U"abcdefghi");
  ASSERT_TRUE(p.write(0, 9, U"", Cell::Wide::spacer_head));
  p.row(0).setWrap(true);
  putWide(p, 1, 0, U'\u4E2D');
  put(p, 1, 2, U"b");
  p.row(1).setCont(true);
}

// Opens a page's HTML output, even for an empty page. Must stand above cases, whose strings are
// built from it at startup, in order of definition.
const std::string html_open = "<div style=\"font-family: monospace; white-space: pre;\">";

// Blanks are held back until content follows: with x in column 0 and y in column 4, three spaces
// come between them and nothing after y. The cases that write nothing use HTML because an empty
// page would still give the wrapper there, so an empty string shows that not even that was
// written.
const Case cases[] = {
    {"empty page, plain", empty, none, ""},
    {"empty page, vt", empty, vt, ""},
    {"empty page, html", empty, html, html_open + "</div>"},
    {"rows a, empty, b", [](auto& p) { put(p, 0, 0, U"a"), put(p, 2, 0, U"b"); }, none, "a\n\nb"},
    {"vt line ends are CR LF", [](auto& p) { put(p, 0, 0, U"a"), put(p, 1, 0, U"b"); }, vt, "a\r\nb"},
    {"inner blank cells become spaces", [](auto& p) { put(p, 0, 0, U"x"), put(p, 0, 4, U"y"); }, none, "x   y"},
    {"leading blank cells become spaces", [](auto& p) { put(p, 1, 2, U"x"); }, none, "\n  x"},
    {"unwrap joins a soft-wrapped row with its blanks", wrapped, unwrap, "ab        c"},
    {"without unwrap a soft wrap ends the line", wrapped, none, "ab\nc"},
    {"trim drops unstyled spaces", [](auto& p) { put(p, 0, 0, U"ab   "); },
     [](auto& f) { f.opts.trim = true; }, "ab"},
    {"without trim spaces are text", [](auto& p) { put(p, 0, 0, U"ab   "); }, none, "ab   "},
    {"trim has no effect on vt", [](auto& p) { put(p, 0, 0, U"a  b"); },
     [](auto& f) { f.opts.trim = true, f.opts.emit = Format::vt; }, "a  b"},
    {"a background-only row is blank in vt",
     [](auto& p) { setBackground(p, 0, 3, {255, 0, 0}), put(p, 1, 0, U"a"); }, vt, "\r\na"},
    {"background cells are ignored in plain",
     [](auto& p) { put(p, 0, 0, U"a"), setBackground(p, 0, 1, {255, 0, 0}), put(p, 0, 2, U"b"); }, none, "a b"},
    {"vt resets before a default cell after a background cell",
     [](auto& p) { put(p, 0, 0, U"a"), setBackground(p, 0, 1, {255, 0, 0}), put(p, 0, 2, U"b"); }, vt,
     "a\x1b[0m\x1b[48;2;255;0;0m \x1b[0mb"},
    {"vt: no reset between two styles",
     [](auto& p) {
       // Opening a style begins with a reset, so the first style needs no closing of its own: a
       // single reset stands between a and b.
       put(p, 0, 0, U"ab");
       ASSERT_TRUE(p.setStyle(0, 0, background({1, 1, 1})));
       ASSERT_TRUE(p.setStyle(0, 1, background({2, 2, 2})));
     },
     vt, "\x1b[0m\x1b[48;2;1;1;1ma\x1b[0m\x1b[48;2;2;2;2mb\x1b[0m"},
    {"vt closes a style before a line end",
     [](auto& p) {
       put(p, 0, 0, U"a"), put(p, 1, 0, U"b");
       ASSERT_TRUE(p.setStyle(0, 0, background({1, 1, 1})));
     },
     vt, "\x1b[0m\x1b[48;2;1;1;1ma\x1b[0m\r\nb"},
    {"an empty styled cell is content in vt",
     [](auto& p) {
       // Column 1 is blank; column 2 has a style but no text. The style makes column 2 content, so
       // the blank is written first, as a space outside the style.
       put(p, 0, 0, U"a");
       ASSERT_TRUE(p.setStyle(0, 2, background({1, 1, 1})));
     }, vt,
     "a \x1b[0m\x1b[48;2;1;1;1m \x1b[0m"},
    {"a row of empty styled cells only is blank", [](auto& p) { ASSERT_TRUE(p.setStyle(0, 2, background({1, 1, 1}))); },
     vt, ""},
    {"html: styles are closed before the next opens",
     [](auto& p) {
       put(p, 0, 0, U"ab");
       ASSERT_TRUE(p.setStyle(0, 0, background({1, 1, 1})));
       ASSERT_TRUE(p.setStyle(0, 1, background({2, 2, 2})));
     },
     html,
     html_open + "<div style=\"display: inline;background-color: rgb(1, 1, 1);\">a</div>" +
         "<div style=\"display: inline;background-color: rgb(2, 2, 2);\">b</div></div>"},
    {"html escapes cell text", [](auto& p) { put(p, 0, 0, U"<\"&'>\u00E9"); }, html,
     html_open + "&lt;&quot;&amp;&#39;&gt;&#233;</div>"},
    {"html anchors follow the hyperlink id",
     [](auto& p) {
       put(p, 0, 0, U"abcd");
       ASSERT_TRUE(p.setLink(0, 1, {.uri = "http://x/?a&b", .explicit_id = "1"}));
       ASSERT_TRUE(p.setLink(0, 2, {.uri = "http://x/?a&b", .explicit_id = "1"}));
     },
     html, html_open + "a<a href=\"http://x/?a&amp;b\">bc</a>d</div>"},
    {"html anchors of different links",
     [](auto& p) {
       // The ids differ, so one anchor closes before the next opens although the cells touch. The
       // accented letter is percent-encoded as its two UTF-8 bytes.
       put(p, 0, 0, U"ab");
       ASSERT_TRUE(p.setLink(0, 0, {.uri = "u1", .explicit_id = "1"}));
       ASSERT_TRUE(p.setLink(0, 1, {.uri = "caf\u00E9", .explicit_id = "2"}));
     },
     html, html_open + "<a href=\"u1\">a</a><a href=\"caf%C3%A9\">b</a></div>"},
    {"html anchors nest inside the style block around them",
     [](auto& p) {
       // The style covers columns 0 and 1, the link columns 1 and 2, so neither contains the
       // other. HTML elements must nest, so the anchor closes with the style's block after b and
       // opens again for c.
       put(p, 0, 0, U"abc");
       ASSERT_TRUE(p.setStyle(0, 0, background({1, 1, 1})));
       ASSERT_TRUE(p.setStyle(0, 1, background({1, 1, 1})));
       ASSERT_TRUE(p.setLink(0, 1, {.uri = "u1", .explicit_id = "1"}));
       ASSERT_TRUE(p.setLink(0, 2, {.uri = "u1", .explicit_id = "1"}));
     },
     html,
     html_open + "<div style=\"display: inline;background-color: rgb(1, 1, 1);\">a<a href=\"u1\">b</a></div>" +
         "<a href=\"u1\">c</a></div>"},
    {"plain ignores hyperlinks",
     [](auto& p) {
       put(p, 0, 0, U"a");
       ASSERT_TRUE(p.setLink(0, 0, {.uri = "u1", .explicit_id = "1"}));
     },
     none, "a"},
    {"graphemes write every code point", [](auto& p) { ASSERT_TRUE(p.write(0, 0, U"e\u0301")); }, none,
     "e\xCC\x81"},
    {"a wide character is written once", [](auto& p) { putWide(p, 0, 0, U'\u4E2D'), put(p, 0, 2, U"a"); }, none,
     "\xE4\xB8\xAD" "a"},
    {"a start on a spacer tail takes the whole wide character",
     [](auto& p) { putWide(p, 0, 3, U'\u4E2D'), put(p, 0, 5, U"a"); }, [](auto& f) { f.start_x = 4; },
     "\xE4\xB8\xAD" "a"},
    {"a start on a spacer head begins with the next row", wideWrapped, [](auto& f) { f.start_x = 9; },
     "\xE4\xB8\xAD" "b"},
    {"an end on a spacer head takes the next row's first cell with unwrap", wideWrapped,
     [](auto& f) { f.opts.unwrap = true, f.end_y = 0; }, "abcdefghi\xE4\xB8\xAD"},
    {"an end on a spacer head without unwrap", wideWrapped, [](auto& f) { f.end_y = 0; }, "abcdefghi"},
    {"flowing range: columns bound only the first and last rows",
     [](auto& p) { put(p, 0, 0, U"abcd"), put(p, 1, 0, U"efgh"), put(p, 2, 0, U"ijkl"); },
     [](auto& f) { f.start_x = 2, f.end_x = 1, f.end_y = 2; }, "cd\nefgh\nij"},
    {"rectangle: columns bound every row",
     [](auto& p) { put(p, 0, 0, U"abcd"), put(p, 1, 0, U"efgh"), put(p, 2, 0, U"ijkl"); },
     [](auto& f) { f.start_x = 1, f.end_x = 2, f.end_y = 2, f.rectangle = true; }, "bc\nfg\njk"},
    {"a start past the end on one row writes nothing", [](auto& p) { put(p, 0, 0, U"abcd"); },
     [](auto& f) { f.start_x = 3, f.end_x = 1, f.end_y = 0, f.opts.emit = Format::html; }, ""},
    {"a start row below the end row writes nothing", [](auto& p) { put(p, 0, 0, U"a"); },
     [](auto& f) { f.start_y = 2, f.end_y = 1, f.opts.emit = Format::html; }, ""},
    {"a start column outside the page writes nothing", [](auto& p) { put(p, 0, 0, U"a"); },
     [](auto& f) { f.start_x = 10, f.opts.emit = Format::html; }, ""},
    {"an end column beyond the page is clamped", [](auto& p) { put(p, 0, 9, U"z"); },
     [](auto& f) { f.end_x = 500, f.end_y = 0, f.rectangle = true; }, "         z"},
    {"a code point map applies to cell text", [](auto& p) { put(p, 0, 0, U"ab"); },
     [](auto& f) {
       // Static, because the formatter runs after this lambda has returned. The entry covers the
       // range from a to a, so b stays as it is.
       static const CodepointMapEntry map[] = {{U'a', U'a', char32_t{U'x'}}};
       f.opts.codepoint_map = map;
     },
     "xb"},
};

// Bytes that are no cell's text, such as tags, resets and line ends, need a point too, hence the
// size check on each case.
TEST(PageFormatterTest, Output) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestPage p(small);
    c.fill(p);
    PageFormatter f = formatterOf(p);
    c.configure(f);
    const Formatted out = run(f);
    EXPECT_EQ(out.text, c.expected);
    EXPECT_EQ(out.points.size(), out.text.size()) << "one point per byte";
  }
}

// What trails the last content is returned instead, so that a caller formatting several pages can
// pass it to the next page.
TEST(PageFormatterTest, TrailingBlanksAreOwedNotWritten) {
  TestPage p(small);
  put(p, 0, 0, U"a");
  put(p, 1, 0, U"b");
  const Formatted out = run(formatterOf(p));
  EXPECT_EQ(out.text, "a\nb");
  // Row 1 ends the line, rows 2 and 3 are blank; nine blank cells trail "b".
  EXPECT_EQ(out.trailing, (TrailingState{3, 9}));
}

TEST(PageFormatterTest, IncomingStateIsWrittenOnlyBeforeContent) {
  TestPage p(small);
  put(p, 0, 2, U"c");
  // The two owed rows become two line ends. The spaces before c are columns 0 and 1 of its own
  // row; a start at column 1 leaves one of them.
  const TrailingState owed{2, 4};
  // The blank cells do not carry into a row that is not a continuation.
  EXPECT_EQ(run(formatterOf(p, owed)).text, "\n\n  c");
  // A range not starting at the page's first cell ignores what is owed.
  EXPECT_EQ(run(formatterOf(p, owed, 1)).text, " c");

  // With nothing to write, the page adds its four rows to the two owed and passes the cell count
  // on unchanged.
  TestPage blank(small);
  EXPECT_EQ(run(formatterOf(blank, owed)).trailing, (TrailingState{6, 4}));
}

TEST(PageFormatterTest, PointMapOfRowsWithABlankBetween) {
  TestPage p(small);
  put(p, 0, 0, U"a");
  put(p, 2, 0, U"b");
  const Formatted out = run(formatterOf(p));
  ASSERT_EQ(out.text, "a\n\nb");
  // Points are column, then row. The first line end repeats the point of a; the second names blank
  // row 1.
  EXPECT_EQ(out.points, (std::vector<PagePoint>{{0, 0}, {0, 0}, {0, 1}, {0, 2}}));
}

TEST(PageFormatterTest, PointMapNamesTheCellOfEveryByte) {
  TestPage p(small);
  put(p, 1, 1, U"a");
  put(p, 1, 4, U"\u00E9");
  ASSERT_TRUE(p.setStyle(1, 4, background({1, 1, 1})));
  PageFormatter f = formatterOf(p);
  f.opts.emit = Format::vt;
  // Makes the output begin with an OSC 10 sequence. No cell precedes it, so its bytes name the
  // page's first cell.
  f.opts.foreground = Rgb{1, 2, 3};
  const Formatted out = run(f);
  const std::string header = "\x1b]10;rgb:01/02/03\x1b\\";
  const std::string open = "\x1b[0m\x1b[48;2;1;1;1m";
  ASSERT_EQ(out.text, header + "\r\n a  " + open + "\xC3\xA9\x1b[0m");
  std::vector<PagePoint> expected(header.size(), {0, 0});
  expected.insert(expected.end(), 2, {0, 0});         // line end: a copy of the last entry
  expected.push_back({0, 1});                         // owed space left of a
  expected.push_back({1, 1});                         // a
  expected.insert(expected.end(), {{2, 1}, {3, 1}});  // owed spaces, in column order
  expected.insert(expected.end(), open.size() + 2, {4, 1});
  expected.insert(expected.end(), 4, {4, 1});  // closing: copies of the last entry
  EXPECT_EQ(out.points, expected);
}

// The blanks of row 0 are written only once c is reached in row 1, so their points are counted
// back from there: bytes 2 to 9 must name columns 2 to 9 of row 0.
TEST(PageFormatterTest, OwedSpacesStepBackAcrossRows) {
  TestPage p(small);
  wrapped(p);
  PageFormatter f = formatterOf(p);
  f.opts.unwrap = true;
  const Formatted out = run(f);
  ASSERT_EQ(out.text, "ab        c");
  EXPECT_EQ(out.points[2], (PagePoint{2, 0}));
  EXPECT_EQ(out.points[9], (PagePoint{9, 0}));
}

TEST(PageFormatterTest, FailuresAreWriteFailed) {
  TestPage p(small);
  put(p, 0, 0, U"abc");
  input::testing::ShortWriter out(2);
  EXPECT_EQ(formatterOf(p).format(out), fail(Error::WriteFailed));
  EXPECT_EQ(out.text, "ab");

  nimbrel::testing::FailingAllocator failing(1);
  PointMap map(failing);
  // This writer takes everything, so the failure comes from the point map, and it is reported with
  // the same error as a failing writer.
  StringWriter sink;
  PageFormatter f = formatterOf(p);
  f.point_map = &map;
  EXPECT_EQ(f.format(sink), fail(Error::WriteFailed));
}

}  // namespace
}  // namespace nimbrel::terminal::formatter
