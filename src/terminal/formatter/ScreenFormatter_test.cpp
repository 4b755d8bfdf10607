/*
 * Formats the screens of real terminals and compares the output with the exact text expected. The
 * base fixture holds one terminal, which make must create before the other helpers are used, since
 * they read it without a check. WidePagesTest starts from a terminal so wide that its 100 rows
 * need several pages, and tests what passes between pages: owed line ends, selection bounds and
 * pins. The last tests cover the VT extras, with the content left out, and failures.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/TestWriters.h"
#include "support/TestAllocators.h"
#include "terminal/Terminal.h"
#include "terminal/formatter/ScreenFormatter.h"

namespace nimbrel::terminal::formatter {
namespace {

using input::testing::StringWriter;
using nimbrel::testing::CountingAllocator;

class ScreenFormatterTest : public ::testing::Test {
 protected:
  // Can be called again within a test, as the table below does. The old terminal is then
  // destroyed, so pins, screen references and formatters made before are no longer valid.
  Terminal& make(std::uint16_t cols, std::uint16_t rows) {
    Terminal::Options options;
    options.cols = cols;
    options.rows = rows;
    terminal.emplace(*Terminal::init(allocator, options));
    return *terminal;
  }

  void print(std::string_view text) { ASSERT_TRUE(terminal->printString(text)); }

  Screen& screen() { return terminal->screen(); }

  // Takes the column first. Rows count on across pages: with 47 rows per page, y 50 is row 3 of
  // the second page.
  Pin at(std::uint16_t x, std::uint32_t y) { return *screen().pages.pin({point::Tag::screen, x, y}); }

  // Without a selection the whole screen is formatted. The formatter points at the live screen, so
  // it also sees text printed after it was made.
  ScreenFormatter formatter(Format emit, std::optional<Selection> selection = std::nullopt) {
    ScreenFormatter f;
    f.screen = &screen();
    f.opts.emit = emit;
    f.content.selection = selection;
    return f;
  }

  std::string run(const ScreenFormatter& f) {
    StringWriter out;
    EXPECT_TRUE(f.format(out));
    return out.text;
  }

  // Declared before the terminal, so that it is destroyed after it.
  CountingAllocator allocator;
  std::optional<Terminal> terminal;
};

TEST_F(ScreenFormatterTest, PlainTextReproducesWhatWasPrinted) {
  struct Case {
    const char* name;
    std::uint16_t cols;
    bool unwrap;
    std::string_view text;
    std::string expected;
  };
  // In the last case, abcd leaves one of five columns free. The wide character needs two and moves
  // to the next row, and unwrap joins the rows without a space for the skipped cell.
  const Case cases[] = {
      {"lines", 20, false, "hello\nworld", "hello\nworld"},
      {"blank lines between and before", 20, false, "\n\na\n\nb", "\n\na\n\nb"},
      {"trailing blank lines are dropped", 20, false, "a\n\n\n", "a"},
      {"inner spaces stay", 20, false, "a   b", "a   b"},
      {"wide characters", 20, false, "\xE4\xB8\xAD\xE6\x96\x87x", "\xE4\xB8\xAD\xE6\x96\x87x"},
      {"a long line wraps", 4, false, "abcdefghij", "abcd\nefgh\nij"},
      {"a long line is joined with unwrap", 4, true, "abcdefghij", "abcdefghij"},
      {"a wide character wrapped early is joined with unwrap", 5, true,
       "abcd\xE4\xB8\xAD", "abcd\xE4\xB8\xAD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    make(c.cols, 6);
    print(c.text);
    ScreenFormatter f = formatter(Format::plain);
    f.opts.unwrap = c.unwrap;
    EXPECT_EQ(run(f), c.expected);
  }
}

// A 1000-column terminal has 47 rows per page: rows 0-46 are the first page.
class WidePagesTest : public ScreenFormatterTest {
 protected:
  void SetUp() override {
    make(1000, 100);
    // The tests below compute line ends and pins from these page limits, so a different page size
    // has to stop them here.
    ASSERT_EQ(screen().pages.first->page.size.rows, 47);
    ASSERT_NE(screen().pages.first->next->next, nullptr);
  }

  void printAt(std::uint16_t y, std::string_view text) {
    screen().cursorAbsolute(grid::Row(y), grid::Column(0));
    // A wrap left pending by earlier text would send the first character to the next row instead
    // of row y.
    screen().cursor.pending_wrap = false;
    print(text);
  }
};

TEST_F(WidePagesTest, BlankRowsAcrossAPageEndAreWrittenBeforeContent) {
  printAt(45, "a");
  printAt(48, "b");
  // Rows 45 and 46 owe two line ends at the end of the first page; blank row 47 at the top of the
  // second adds the third.
  EXPECT_EQ(run(formatter(Format::plain)), std::string(45, '\n') + "a\n\n\nb");
}

TEST_F(WidePagesTest, TrailingBlankRowsOfTheLastPagesAreDropped) {
  printAt(2, "a");
  EXPECT_EQ(run(formatter(Format::plain)), "\n\na");
}

// Kept, they bring the output to the screen's last row: one line end fewer
// than rows, whatever the pages. HTML output keeps dropping them.
TEST_F(WidePagesTest, TrailingBlankRowsCanBeKeptAsLineEnds) {
  ScreenFormatter f = formatter(Format::plain);
  f.blank_rows_at_end = true;
  // All 100 rows are owed, and one line end fewer is written. With a on row 2, rows 2 to 99 owe
  // 98, which leaves 97 after it.
  EXPECT_EQ(run(f), std::string(99, '\n')) << "a blank screen";
  printAt(2, "a");
  EXPECT_EQ(run(f), "\n\na" + std::string(97, '\n'));
  f.opts.emit = Format::vt;
  std::string vt = "\r\n\r\na";
  for (int row = 0; row < 97; ++row) vt += "\r\n";
  EXPECT_EQ(run(f), vt);
  f.opts.emit = Format::html;
  // HTML is formatted with the flag off and then on, to show that it makes no difference there.
  f.blank_rows_at_end = false;
  const std::string html = run(f);
  f.blank_rows_at_end = true;
  EXPECT_EQ(run(f), html);
  f.opts.emit = Format::plain;
  PinMap pins(allocator);
  f.pin_map = &pins;
  const std::string text = run(f);
  ASSERT_EQ(pins.size(), text.size());
  EXPECT_EQ(pins.items().back(), (Pin{.node = screen().pages.first, .y = 2, .x = 0})) << "the last content's pin";
}

TEST_F(WidePagesTest, EachPageCarriesItsOwnHtmlWrapper) {
  printAt(10, "a");
  printAt(50, "<");
  printAt(95, "c");
  const std::string open = "<div style=\"font-family: monospace; white-space: pre;\">";
  const Selection selection = Selection::untracked(at(0, 10), at(0, 95), false);
  // Line ends owed by one page come after the next page's wrapper has opened. Rows 10 to 46 owe 37
  // and rows 47 to 49 three more, which makes 40 before the second text. Rows 50 to 94 give the 45
  // before c.
  EXPECT_EQ(run(formatter(Format::html, selection)), open + "a</div>" + open + std::string(40, '\n') +
                                                            "&lt;</div>" + open + std::string(45, '\n') + "c</div>");
}

TEST_F(WidePagesTest, ARectangleBoundsEveryRowOfEveryPage) {
  printAt(46, "abcd");
  printAt(47, "efgh");
  printAt(94, "ijkl");
  // The selection is given from its lower end to its upper one. It still covers columns 1 to 2 of
  // rows 46 to 94, and rows 47 to 93 give 47 line ends between fg and jk.
  const Selection selection = Selection::untracked(at(2, 94), at(1, 46), true);
  EXPECT_EQ(run(formatter(Format::plain, selection)), "bc\nfg" + std::string(47, '\n') + "jk");
}

TEST_F(WidePagesTest, PinMapHasAPinOfTheRightPagePerByte) {
  printAt(46, "x");
  printAt(47, "\xC3\xA9");
  ScreenFormatter f = formatter(Format::vt);
  f.extra.cursor = true;
  PinMap pins(allocator);
  f.pin_map = &pins;
  const std::string text = run(f);
  std::string line_ends;
  for (int i = 0; i < 46; ++i) line_ends += "\r\n";
  ASSERT_EQ(text, line_ends + "x\r\n\xC3\xA9\x1b[48;2H");
  ASSERT_EQ(pins.size(), text.size());
  const PageListNode* first = screen().pages.first;
  // The index of x in the text: 46 line ends of two bytes come before it. Its own line end takes
  // bytes 93 and 94, and the two bytes of the accented letter 95 and 96.
  const std::size_t x = 92;
  EXPECT_EQ(pins.items()[x], (Pin{.node = screen().pages.first, .y = 46, .x = 0}));
  EXPECT_EQ(pins.items()[x + 2].node, first->next) << "the line end between the pages";
  EXPECT_EQ(pins.items()[x + 3], (Pin{.node = first->next, .y = 0, .x = 0}));
  EXPECT_EQ(pins.items()[x + 4], (Pin{.node = first->next, .y = 0, .x = 0}));
  EXPECT_EQ(pins.items().back(), pins.items()[x + 4]) << "the extras repeat the last pin";
}

// More line ends are owed at the top of a page than the rows before its
// content: those of earlier pages cannot name rows of theirs.
TEST_F(WidePagesTest, LineEndsOwedByEarlierPagesNameRowsOfTheirPage) {
  printAt(48, "x");
  ScreenFormatter f = formatter(Format::plain);
  PinMap pins(allocator);
  f.pin_map = &pins;
  const std::string text = run(f);
  ASSERT_EQ(text, std::string(48, '\n') + "x");
  ASSERT_EQ(pins.size(), text.size());
  for (const Pin& pin : pins.items()) {
    ASSERT_LT(pin.y, pin.node->page.size.rows);
    ASSERT_LT(pin.x, pin.node->page.size.cols);
  }
  // Row 48 of the screen is row 1 of the second page. Only one row of that page lies before it,
  // though 48 line ends are owed.
  EXPECT_EQ(pins.items().back(), (Pin{.node = screen().pages.first->next, .y = 1, .x = 0}));
}

TEST_F(ScreenFormatterTest, Extras) {
  make(10, 5);
  struct Case {
    const char* name;
    Format emit;
    ScreenFormatter::Extra extra;
    std::string expected;
  };
  // Counted from 0, so the expected position is 3;4. All cases share the state set up here, which
  // works because the formatter only reads the screen.
  screen().cursorAbsolute(grid::Row(2), grid::Column(3));
  Style bold;
  bold.flags.set(Style::Flag::bold, true);
  ASSERT_TRUE(screen().setStyleOrDefault(bold));
  ASSERT_TRUE(screen().startHyperlink("http://x", "7"));
  screen().cursor.protected_ = true;
  // The set goes into G1 and G1 into GL, which gives ESC )0 and then the byte 0x0e. The other
  // slots and GR are left alone and add nothing.
  screen().cursor.charset.charsets[1] = Charset::dec_special;
  screen().cursor.charset.gl = CharsetSlot::g1;
  screen().kitty_keyboard.push(5);
  const Case cases[] = {
      {"nothing without flags", Format::vt, {}, ""},
      {"only the cursor", Format::vt, {.cursor = true}, "\x1b[3;4H"},
      {"the style", Format::vt, {.style = true}, "\x1b[0m\x1b[1m"},
      {"the hyperlink", Format::vt, {.hyperlink = true}, "\x1b]8;id=7;http://x\x1b\\"},
      {"the protection", Format::vt, {.protection = true}, "\x1b[1\"q"},
      {"the kitty keyboard flags", Format::vt, {.kitty_keyboard = true}, "\x1b[=5;1u"},
      {"G1 special graphics invoked into GL", Format::vt, {.charsets = true}, "\x1b)0\x0e"},
      {"all, cursor last", Format::vt,
       {.cursor = true, .style = true, .hyperlink = true, .protection = true, .kitty_keyboard = true, .charsets = true},
       "\x1b[0m\x1b[1m\x1b]8;id=7;http://x\x1b\\\x1b[1\"q\x1b[=5;1u\x1b)0\x0e\x1b[3;4H"},
      {"never in plain", Format::plain, {.cursor = true, .style = true}, ""},
      {"never in html", Format::html, {.cursor = true, .style = true}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenFormatter f = formatter(c.emit);
    // Leaves out the content, so that the expected text holds the extras alone.
    f.content.tag = ScreenFormatter::Content::Tag::none;
    f.extra = c.extra;
    EXPECT_EQ(run(f), c.expected);
  }
}

TEST_F(ScreenFormatterTest, ImplicitHyperlinkAndGrCharsets) {
  make(10, 5);
  ASSERT_TRUE(screen().startHyperlink("u", std::nullopt));
  // British in G3 gives ESC +A, G2 in GL gives ESC n and G3 in GR gives ESC |. The designation
  // comes before both invocations.
  screen().cursor.charset.charsets[3] = Charset::british;
  screen().cursor.charset.gl = CharsetSlot::g2;
  screen().cursor.charset.gr = CharsetSlot::g3;
  ScreenFormatter f = formatter(Format::vt);
  f.content.tag = ScreenFormatter::Content::Tag::none;
  f.extra = {.hyperlink = true, .charsets = true};
  EXPECT_EQ(run(f), "\x1b]8;;u\x1b\\\x1b+A\x1bn\x1b|");
}

TEST_F(ScreenFormatterTest, FailuresAreWriteFailed) {
  make(10, 5);
  print("abc");
  // Takes one byte and then fails; that byte stays written.
  input::testing::ShortWriter out(1);
  EXPECT_EQ(formatter(Format::plain).format(out), fail(Error::WriteFailed));
  EXPECT_EQ(out.text, "a");

  nimbrel::testing::FailingAllocator failing(1);
  PinMap pins(failing);
  ScreenFormatter f = formatter(Format::plain);
  f.pin_map = &pins;
  // This writer accepts everything, so the error comes from the maps, which cannot grow.
  StringWriter sink;
  EXPECT_EQ(f.format(sink), fail(Error::WriteFailed));
}

}  // namespace
}  // namespace nimbrel::terminal::formatter
