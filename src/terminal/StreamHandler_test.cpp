// Dispatch of sequences to the terminal, the handler's own operations, and
// the reply bytes with and without callbacks.

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <functional>

#include "support/LogCapture.h"
#include "support/TestAllocators.h"
#include "terminal/TestStream.h"

namespace nimbrel::terminal {
namespace {

// -- Cursor position after a sequence ---------------------------------------

struct MoveCase {
  // Becomes the suffix of the generated test's name through the lambda at the end of the table, so
  // it must be unique in its suite and hold only letters, digits and underscores.
  std::string name;
  std::string input;
  // Counted from 0, while the sequences count from 1: the common start 3;5 is x 4, y 2.
  std::uint16_t x;
  std::uint16_t y;
};

// Carries no state of its own; each parameter gets a fresh terminal in the test body, so no case
// depends on another.
class StreamCursor : public ::testing::TestWithParam<MoveCase> {};

// Every case starts at row 3, column 5 (1-based) of a 10x5 terminal.
TEST_P(StreamCursor, LandsOn) {
  StreamTerminal t;
  t.feed("\x1b[3;5H");
  t.feed(GetParam().input);
  EXPECT_EQ(t.screen().cursor.x, GetParam().x);
  EXPECT_EQ(t.screen().cursor.y, GetParam().y);
}

// Expected values follow from the start at x 4, y 2: CUF 3 gives x 7, and CHT goes on to the tab
// stop at 8. Three tabs go 4, 8, 9, 9, since there is no stop after 8 and the last column holds
// the cursor. An explicit 0 moves CHT by nothing, unlike ICH and REP further down, which take 0 as
// 1. Literals such as "\x1b" "D" are split because a C++ hex escape swallows every hex digit after
// it, so "\x1bD" would be one character.
INSTANTIATE_TEST_SUITE_P(
    Cases, StreamCursor,
    ::testing::Values(MoveCase{"CUU", "\x1b[A", 4, 1}, MoveCase{"CUUk", "\x1b[2k", 4, 0},
                      MoveCase{"CUD", "\x1b[B", 4, 3}, MoveCase{"CUF", "\x1b[3C", 7, 2},
                      MoveCase{"CUB", "\x1b[D", 3, 2}, MoveCase{"CUBj", "\x1b[9j", 0, 2},
                      MoveCase{"CNL", "\x1b[E", 0, 3}, MoveCase{"CPL", "\x1b[2F", 0, 0},
                      MoveCase{"CHA", "\x1b[7G", 6, 2}, MoveCase{"HPAGrave", "\x1b[2`", 1, 2},
                      MoveCase{"CUPHome", "\x1b[H", 0, 0}, MoveCase{"CUPRowOnly", "\x1b[2H", 0, 1},
                      MoveCase{"HVP", "\x1b[4;9f", 8, 3}, MoveCase{"HPR", "\x1b[2a", 6, 2},
                      MoveCase{"VPA", "\x1b[5d", 4, 4}, MoveCase{"VPR", "\x1b[e", 4, 3},
                      MoveCase{"CHT", "\x1b[I", 8, 2}, MoveCase{"CHTZeroStays", "\x1b[0I", 4, 2},
                      MoveCase{"CBT", "\x1b[Z", 0, 2}, MoveCase{"HT", "\t", 8, 2},
                      MoveCase{"HTPastLastStopEndsAtMargin", "\t\t\t", 9, 2},
                      MoveCase{"BS", "\b", 3, 2}, MoveCase{"CR", "\r", 0, 2},
                      MoveCase{"IND", "\x1b" "D", 4, 3}, MoveCase{"NEL", "\x1b" "E", 0, 3},
                      MoveCase{"RI", "\x1bM", 4, 1}, MoveCase{"C1NEL", "\x1b\x85", 0, 3},
                      MoveCase{"SaveRestore", "\x1b" "7\x1b[H\x1b" "8", 4, 2},
                      MoveCase{"CsiSaveRestore", "\x1b[s\x1b[H\x1b[u", 4, 2},
                      MoveCase{"OriginHomesToRegion", "\x1b[2;4r\x1b[?6h", 0, 1},
                      MoveCase{"OriginOffHomesToZero", "\x1b[2;4r\x1b[?6h\x1b[3;3H\x1b[?6l", 0, 0},
                      MoveCase{"BadFormIgnored", "\x1b[1;2A", 4, 2}),
    [](const auto& info) { return info.param.name; });

// In origin mode the coordinate a sequence sets counts from the margin, as CUP
// counts, and the one it does not set stays where it is.
struct OriginCase {
  std::string name;
  // Fed on its own before the input, so the tested sequence always meets margins, origin mode and
  // cursor that are already in place.
  std::string margins;  // sets the margins and origin mode, then places the cursor
  std::string input;
  std::uint16_t x;
  std::uint16_t y;
};

// Separate from StreamCursor because these cases need a larger screen and a start position of
// their own.
class StreamOriginCursor : public ::testing::TestWithParam<OriginCase> {};

TEST_P(StreamOriginCursor, LandsOn) {
  // Thirty columns leave room to the right of the box's margin, so a stop at the margin (x 24) can
  // be told from a stop at the screen edge (x 29).
  StreamTerminal t(30, 20);
  t.feed(GetParam().margins);
  t.feed(GetParam().input);
  EXPECT_EQ(t.screen().cursor.x, GetParam().x);
  EXPECT_EQ(t.screen().cursor.y, GetParam().y);
}

// Rows 5-20 with the cursor on region row 3 (screen row 7, y 6), column 1.
const std::string top4 = "\x1b[5;20r\x1b[?6h\x1b[3;1H";
// Rows 2-10 with the cursor on region row 3 (y 3), column 1.
const std::string top1 = "\x1b[2;10r\x1b[?6h\x1b[3;1H";
// Rows 5-20 and columns 3-25 with the cursor on region row 3, column 2 (x 3, y 6).
const std::string box = "\x1b[?69h\x1b[5;20r\x1b[3;25s\x1b[?6h\x1b[3;2H";

// With the top margin at y 4, VPA 2 gives 4 + 2 - 1 = 5, and in the box CHA 10 gives 2 + 10 - 1 =
// 11. The relative moves add to the present position instead: VPR 3 goes from y 6 to 9, HPR 4 from
// x 3 to 7. A handler that passed the screen row to an origin-relative move would add the margin
// twice, and the cases that keep the row at 6 would fail.
INSTANTIATE_TEST_SUITE_P(
    Cases, StreamOriginCursor,
    ::testing::Values(OriginCase{"ChaKeepsRow", top4, "\x1b[10G", 9, 6},
                      OriginCase{"HpaGraveKeepsRow", top4, "\x1b[4`", 3, 6},
                      OriginCase{"HprKeepsRow", top4, "\x1b[4a", 4, 6},
                      OriginCase{"VpaKeepsColumn", top4, "\x1b[2d", 0, 5},
                      OriginCase{"VprMovesFromRow", top4, "\x1b[3e", 0, 9},
                      OriginCase{"VprStopsAtBottomMargin", top4, "\x1b[40e", 0, 19},
                      OriginCase{"ChaKeepsRowTop1", top1, "\x1b[7G", 6, 3},
                      OriginCase{"VpaTop1", top1, "\x1b[5d", 0, 5},
                      OriginCase{"ChaFromLeftMargin", box, "\x1b[10G", 11, 6},
                      OriginCase{"HprFromColumn", box, "\x1b[4a", 7, 6},
                      OriginCase{"HprStopsAtRightMargin", box, "\x1b[40a", 24, 6},
                      OriginCase{"VpaKeepsColumnInBox", box, "\x1b[2d", 3, 5},
                      OriginCase{"VprKeepsColumnInBox", box, "\x1b[3e", 3, 9}),
    [](const auto& info) { return info.param.name; });

// -- Editing: the rows after a sequence --------------------------------------

struct EditCase {
  std::string name;
  std::string input;
  // The first four rows from the top, without trailing blanks but with leading and inner ones: a
  // cleared right part shortens the text, while a cleared left part shows as spaces.
  std::vector<std::u32string> rows;
};

// The shared starting text is fed by the test body, so a table entry holds just the tested
// sequence and its outcome.
class StreamEdit : public ::testing::TestWithParam<EditCase> {};

// Every case starts with rows "abcdefghij", "klmnopqrst", "uvwxyz" and the
// cursor on row 2, column 3 (1-based).
TEST_P(StreamEdit, LeavesTheRows) {
  StreamTerminal t;
  // The first ten letters fill row 0 and leave the wrap pending, so k goes to row 1 by itself. The
  // same happens after t, where CR LF then moves down a single row, to row 2.
  t.feed("abcdefghijklmnopqrst\r\nuvwxyz\x1b[2;3H");
  t.feed(GetParam().input);
  std::vector<std::u32string> rows;
  // The screen has five rows, but the fifth is not compared.
  for (std::uint32_t y = 0; y < 4; ++y) rows.push_back(rowText(t.screen(), y));
  EXPECT_EQ(rows, GetParam().rows);
}

// The cursor stands on m (x 2). EL 1 includes the cursor's cell, so k, l and m go and "   nopqrst"
// is left. ECH 2 blanks m and n in place, DCH 2 pulls o to t left over them, and ICH 2 pushes s
// and t off the right edge. The character set cases print two q over m and n: the first is drawn
// as the line U+2500, the second shows that the set is plain ASCII again. In the protection cases
// X and Y overwrite m and n as protected cells and so survive the erase of the whole line.
INSTANTIATE_TEST_SUITE_P(
    Cases, StreamEdit,
    ::testing::Values(
        EditCase{"EraseBelow", "\x1b[J", {U"abcdefghij", U"kl", U"", U""}},
        EditCase{"EraseAbove", "\x1b[1J", {U"", U"   nopqrst", U"uvwxyz", U""}},
        EditCase{"EraseComplete", "\x1b[2J", {U"", U"", U"", U""}},
        EditCase{"EraseLineRight", "\x1b[K", {U"abcdefghij", U"kl", U"uvwxyz", U""}},
        EditCase{"EraseLineLeft", "\x1b[1K", {U"abcdefghij", U"   nopqrst", U"uvwxyz", U""}},
        EditCase{"EraseLineComplete", "\x1b[2K", {U"abcdefghij", U"", U"uvwxyz", U""}},
        EditCase{"InsertLine", "\x1b[L", {U"abcdefghij", U"", U"klmnopqrst", U"uvwxyz"}},
        EditCase{"DeleteLine", "\x1b[M", {U"abcdefghij", U"uvwxyz", U"", U""}},
        EditCase{"DeleteChars", "\x1b[2P", {U"abcdefghij", U"klopqrst", U"uvwxyz", U""}},
        EditCase{"EraseChars", "\x1b[2X", {U"abcdefghij", U"kl  opqrst", U"uvwxyz", U""}},
        EditCase{"InsertBlanks", "\x1b[2@", {U"abcdefghij", U"kl  mnopqr", U"uvwxyz", U""}},
        EditCase{"InsertBlanksZeroIsOne", "\x1b[0@", {U"abcdefghij", U"kl mnopqrs", U"uvwxyz", U""}},
        EditCase{"ScrollUp", "\x1b[S", {U"klmnopqrst", U"uvwxyz", U"", U""}},
        EditCase{"ScrollDown", "\x1b[T", {U"", U"abcdefghij", U"klmnopqrst", U"uvwxyz"}},
        EditCase{"RepeatLast", "\x1b[4;1HZ\x1b[2b", {U"abcdefghij", U"klmnopqrst", U"uvwxyz", U"ZZZ"}},
        EditCase{"RepeatZeroIsOnce", "\x1b[4;1HZ\x1b[0b", {U"abcdefghij", U"klmnopqrst", U"uvwxyz", U"ZZ"}},
        EditCase{"Decaln", "\x1b#8", {U"EEEEEEEEEE", U"EEEEEEEEEE", U"EEEEEEEEEE", U"EEEEEEEEEE"}},
        EditCase{"DecSpecialGraphics", "\x1b(0q\x1b(Bq", {U"abcdefghij", U"kl\u2500qopqrst", U"uvwxyz", U""}},
        EditCase{"ShiftOutToG1", "\x1b)0\x0eq\x0fq", {U"abcdefghij", U"kl\u2500qopqrst", U"uvwxyz", U""}},
        EditCase{"SingleShiftG2ForOneCharacter", "\x1b*0\x1bNqq", {U"abcdefghij", U"kl\u2500qopqrst", U"uvwxyz", U""}},
        EditCase{"InsertMode", "\x1b[4hZ", {U"abcdefghij", U"klZmnopqrs", U"uvwxyz", U""}},
        EditCase{"SelectiveEraseKeepsProtected", "\x1b[1\"qXY\x1b[0\"q\x1b[2;1H\x1b[?2K",
                 {U"abcdefghij", U"  XY", U"uvwxyz", U""}},
        EditCase{"IsoProtectionKeepsOnAnyErase", "\x1bVXY\x1bW\x1b[2;1H\x1b[2K", {U"abcdefghij", U"  XY", U"uvwxyz", U""}}),
    [](const auto& info) { return info.param.name; });

// REP repeats the last printed character, and a new terminal has none; the row must stay empty
// instead of filling with some default character.
TEST(StreamHandler, RepeatBeforeAnyPrintDoesNothing) {
  StreamTerminal t;
  t.feed("\x1b[5b");
  EXPECT_EQ(rowText(t.screen(), 0), U"");
}

// Ten letters fill the row and leave the cursor on j with the wrap pending. If the tab cleared
// that state, the next character would overwrite j instead of going to the next row.
TEST(StreamHandler, TabAtRightMarginKeepsPendingWrap) {
  StreamTerminal t;
  t.feed("abcdefghij\t");
  EXPECT_EQ(t.screen().cursor.x, 9);
  EXPECT_TRUE(t.screen().cursor.pending_wrap);
}

// The left margin is at x 3 and the cursor at x 5. Without origin mode the back tab goes to the
// stop at 0; had it honoured the margin, it would end at 3.
TEST(StreamHandler, BackTabIgnoresLeftMarginWithoutOrigin) {
  StreamTerminal t;
  t.feed("\x1b[?69h\x1b[4;8s\x1b[1;6H\x1b[3Z");
  EXPECT_EQ(t.screen().cursor.x, 0);
}

// The steps build on each other and must stay in order. CSI 2 W clears the stop under the cursor,
// which works here because the tab before it left the cursor at x 2. With the default stops a tab
// from column 0 ends at 8; with none left it runs to the last column, 9.
TEST(StreamHandler, TabStopControl) {
  StreamTerminal t;
  t.feed("\x1b[3G\x1bH\x1b[1G\t");  // HTS at column 2
  EXPECT_EQ(t.screen().cursor.x, 2);
  t.feed("\x1b[2W\x1b[1G\t");  // cleared again
  EXPECT_EQ(t.screen().cursor.x, 8);
  t.feed("\x1b[3g\x1b[1G\t");  // all cleared
  EXPECT_EQ(t.screen().cursor.x, 9);
  t.feed("\x1b[?5W\x1b[1G\t");  // defaults back
  EXPECT_EQ(t.screen().cursor.x, 8);
  t.feed("\x1b[5W\x1b[1G\t");  // all cleared
  EXPECT_EQ(t.screen().cursor.x, 9);
}

// Columns beyond the inline tab stops: clearing all reaches them too.
TEST(StreamHandler, ClearAllTabstopsOnAWideTerminal) {
  StreamTerminal t(1000, 3);
  // Column 600 is x 599, right before the default stop at x 600. A stop that outlived the clearing
  // would catch the tab there instead of letting it reach 999.
  t.feed("\x1b[3g\x1b[600G\t");
  EXPECT_EQ(t.screen().cursor.x, 999);
}

// Each designation reaches the slot its intermediate names, and each shift
// invokes the slot it names.
TEST(StreamHandler, CharsetSlotsAndShifts) {
  StreamTerminal t;
  // A reference into the live cursor, so the checks below see the state after each later feed;
  // this holds because nothing here switches screens.
  const CharsetState& charset = t.screen().cursor.charset;
  t.feed("\x1b(A\x1b)0\x1b*B\x1b+0");
  EXPECT_EQ(charset.charsets,
            (std::array{Charset::british, Charset::dec_special, Charset::ascii, Charset::dec_special}));
  // The rows are cumulative: each gives the state after all the shifts up to it. ESC n moves only
  // GL, to G2, while GR still has its initial G2; ESC ~ moves only GR, to G1, and GL keeps the G3
  // of the row before.
  const struct {
    std::string_view input;
    CharsetSlot gl;
    CharsetSlot gr;
  } shifts[] = {
      {"\x1bn", CharsetSlot::g2, CharsetSlot::g2}, {"\x1bo", CharsetSlot::g3, CharsetSlot::g2},
      {"\x1b~", CharsetSlot::g3, CharsetSlot::g1}, {"\x1b}", CharsetSlot::g3, CharsetSlot::g2},
      {"\x1b|", CharsetSlot::g3, CharsetSlot::g3}, {"\x0f", CharsetSlot::g0, CharsetSlot::g3},
  };
  for (const auto& shift : shifts) {
    t.feed(shift.input);
    // Dropping the first byte keeps the escape character out of the failure message. For the
    // one-byte input the rest is simply empty.
    EXPECT_EQ(charset.gl, shift.gl) << shift.input.substr(1);
    EXPECT_EQ(charset.gr, shift.gr) << shift.input.substr(1);
  }
  // The shift is used up by the next printed character, so the check comes before anything is
  // printed.
  t.feed("\x1bO");
  EXPECT_EQ(charset.single_shift, CharsetSlot::g3);
}

TEST(StreamHandler, Modes) {
  StreamTerminal t;
  Terminal& terminal = *t.terminal;
  t.feed("\x1b[?25l");
  EXPECT_FALSE(terminal.modes.get(Mode::cursor_visible));
  // Resetting one mouse mode turns reporting off even if another one was set: 1000 is on, yet
  // resetting 1002 leaves none.
  t.feed("\x1b[?1000h\x1b[?1002l");
  EXPECT_EQ(terminal.flags.mouse_event, MouseEvents::none);
  t.feed("\x1b[?1003h\x1b[?1006h");
  EXPECT_EQ(terminal.flags.mouse_event, MouseEvents::any);
  EXPECT_EQ(terminal.flags.mouse_format, MouseFormat::sgr);
  // The format works the same way: resetting 1015 falls back to x10, although it was 1006 that had
  // chosen sgr.
  t.feed("\x1b[?1015l");
  EXPECT_EQ(terminal.flags.mouse_format, MouseFormat::x10);
  t.feed("\x1b=");
  EXPECT_TRUE(terminal.modes.get(Mode::keypad_keys));
  t.feed("\x1b>");
  EXPECT_FALSE(terminal.modes.get(Mode::keypad_keys));
  t.feed("\x1b[20h");
  EXPECT_TRUE(terminal.modes.get(Mode::linefeed));
}

TEST(StreamHandler, SaveAndRestoreModes) {
  StreamTerminal t;
  // Wraparound starts set and bracketed paste reset. Both are flipped after the save, so a restore
  // that did nothing, or that wrote one value to both, would fail.
  t.feed("\x1b[?7;2004s\x1b[?7l\x1b[?2004h");
  t.feed("\x1b[?7;2004r");
  EXPECT_TRUE(t.terminal->modes.get(Mode::wraparound));
  EXPECT_FALSE(t.terminal->modes.get(Mode::bracketed_paste));
}

TEST(StreamHandler, LinefeedModeAddsCarriageReturn) {
  StreamTerminal t;
  // Without linefeed mode the LF would keep the column, leaving x at 3 after abc.
  t.feed("\x1b[20habc\n");
  EXPECT_EQ(t.screen().cursor.x, 0);
  EXPECT_EQ(t.screen().cursor.y, 1);
}

TEST(StreamHandler, LeftRightMarginModeOffRestoresFullWidth) {
  StreamTerminal t;
  // With mode 69 on, CSI s sets the left and right margins; with it off, the same final byte saves
  // the cursor, as in the CsiSaveRestore case. Columns 3 to 6 become left 2 and right 5.
  t.feed("\x1b[?69h\x1b[3;6s");
  EXPECT_EQ(t.terminal->scrolling_region.left, 2);
  // Setting the mode again while it is on must not reset the margins; only turning it off does.
  t.feed("\x1b[?69h");
  EXPECT_EQ(t.terminal->scrolling_region.right, 5);
  t.feed("\x1b[?69l");
  EXPECT_EQ(t.terminal->scrolling_region, (ScrollingRegion{0, 4, 0, 9}));
}

TEST(StreamHandler, AlternateScreen) {
  StreamTerminal t;
  // The cursor position carries over to the alternate screen, so alt starts at x 4 under four
  // blanks. Leaving restores the saved cursor: x is 4 again, not the 7 reached by alt.
  t.feed("main\x1b[?1049halt");
  EXPECT_EQ(rowText(t.screen(), 0), U"    alt");
  t.feed("\x1b[?1049l");
  EXPECT_EQ(rowText(t.screen(), 0), U"main");
  EXPECT_EQ(t.screen().cursor.x, 4);
}

TEST(StreamHandler, FlagFields) {
  StreamTerminal t;
  Terminal& terminal = *t.terminal;
  t.feed("\x1b[>4;2m");
  EXPECT_TRUE(terminal.flags.modify_other_keys_2);
  // Without parameters this turns the key modification off again, and CSI > s below likewise
  // counts as off.
  t.feed("\x1b[>n");
  EXPECT_FALSE(terminal.flags.modify_other_keys_2);
  t.feed("\x1b[>1s");
  EXPECT_EQ(terminal.flags.mouse_shift_capture, MouseShiftCapture::true_);
  t.feed("\x1b[>s");
  EXPECT_EQ(terminal.flags.mouse_shift_capture, MouseShiftCapture::false_);
  t.feed("\x1b[1$}");
  EXPECT_EQ(terminal.status_display, Terminal::StatusDisplay::status_line);
}

// Failures of terminal operations are logged, and the stream goes on.
TEST(StreamHandler, FailedOperationIsLoggedAndTheStreamGoesOn) {
  // Counts the allocations that building a terminal takes, so that the failure is placed after the
  // constructor and falls into the feed.
  const std::size_t setup = allocationsOf([](Allocator& allocator) { StreamTerminal t(10, 5, allocator); });
  nimbrel::testing::FailingAllocator allocator(setup + 1, true);
  StreamTerminal t(10, 5, allocator);
  nimbrel::testing::LogCapture captured;
  std::string lines;
  // Far more lines than the five rows hold: the scrolling has to ask for memory, which is where
  // the linefeed fails.
  for (int i = 0; i < 50000; ++i) lines += "x\r\n";
  // Sent after the failing lines, to show that later sequences still work: the cursor goes home
  // and Z replaces whatever stood there.
  t.feed(lines + "\x1b[HZ");
  EXPECT_THAT(captured.lines(),
              ::testing::Contains("warning(stream_terminal): error handling VT action action=.linefeed "
                                  "err=error.OutOfMemory"));
  EXPECT_EQ(rowText(t.screen(), 0), U"Z");
}

// -- Replies --------------------------------------------------------------

constexpr std::uint16_t features[] = {1, 22};

struct ReplyCase {
  std::string name;
  std::string input;
  // The complete bytes written back, compared exactly, so an additional reply fails the case too.
  std::string reply;
};

// Two tests share this table, one with the callbacks and one without, so a new entry is run both
// ways.
class StreamReply : public ::testing::TestWithParam<ReplyCase> {};

// record() collects the written bytes in replies, and the other callbacks supply the data the
// replies are built from. The expected bytes in the table repeat these values, so the two must be
// changed together.
void addCallbacks(RecordingHandler& handler) {
  handler.record();
  handler.device_attributes = [](StreamHandler&) {
    return DeviceAttributes{.primary = {62, features}, .secondary = {1, 10, 0}, .tertiary = {0xAB12}};
  };
  handler.color_scheme = [](StreamHandler&) -> std::optional<bool> { return true; };
  handler.enquiry = [](StreamHandler&) { return std::string_view("answer"); };
  // Cells 8 wide and 16 high on 5 rows of 10 columns: the text area is reported as 5 * 16 = 80 by
  // 10 * 8 = 80 pixels.
  handler.size = [](StreamHandler&) -> std::optional<SizeReportSize> { return SizeReportSize{8, 16, 5, 10}; };
  handler.xtversion = [](StreamHandler&) { return std::string_view("vorlix 1.0"); };
}

TEST_P(StreamReply, WritesTheBytes) {
  StreamTerminal t;
  addCallbacks(t.handler());
  t.feed(GetParam().input);
  EXPECT_EQ(t.handler().replies, GetParam().reply);
}

TEST_P(StreamReply, SilentWithoutCallbacks) {
  StreamTerminal t;
  t.feed(GetParam().input);
  // With no callback to observe, a printed character shows that the stream survived the query.
  // Just the last character of the row is checked, since some inputs move the cursor first and
  // leave blanks before the x.
  t.feed("x");
  EXPECT_EQ(rowText(t.screen(), t.screen().cursor.y).back(), U'x');
}

// The tertiary unit id is padded to eight hex digits, so 0xAB12 is sent as 0000AB12. In origin
// mode the cursor report counts from the margin: with the region starting at row 3, CUP 2;3 lands
// on screen row 4 but is reported as 2;3. Mode reports end in 1 for set, 2 for reset and 0 for a
// mode that is not known.
INSTANTIATE_TEST_SUITE_P(
    Cases, StreamReply,
    ::testing::Values(ReplyCase{"ENQ", "\x05", "answer"},
                      ReplyCase{"PrimaryDA", "\x1b[c", "\x1b[?62;1;22c"},
                      ReplyCase{"DecidIsPrimaryDA", "\x1bZ", "\x1b[?62;1;22c"},
                      ReplyCase{"SecondaryDA", "\x1b[>c", "\x1b[>1;10;0c"},
                      ReplyCase{"TertiaryDA", "\x1b[=c", "\x1bP!|0000AB12\x1b\\"},
                      ReplyCase{"StatusOk", "\x1b[5n", "\x1b[0n"},
                      ReplyCase{"CursorPosition", "\x1b[3;7H\x1b[6n", "\x1b[3;7R"},
                      ReplyCase{"CursorPositionInOrigin", "\x1b[3;5r\x1b[?6h\x1b[2;3H\x1b[6n", "\x1b[2;3R"},
                      ReplyCase{"ColorScheme", "\x1b[?996n", "\x1b[?997;1n"},
                      ReplyCase{"Xtversion", "\x1b[>q", "\x1bP>|vorlix 1.0\x1b\\"},
                      ReplyCase{"DecModeSet", "\x1b[?7$p", "\x1b[?7;1$y"},
                      ReplyCase{"DecModeReset", "\x1b[?2004$p", "\x1b[?2004;2$y"},
                      ReplyCase{"DecModeUnknown", "\x1b[?9999$p", "\x1b[?9999;0$y"},
                      ReplyCase{"TextAreaPixels", "\x1b[14t", "\x1b[4;80;80t"},
                      ReplyCase{"CellSize", "\x1b[16t", "\x1b[6;16;8t"},
                      ReplyCase{"TextAreaCells", "\x1b[18t", "\x1b[8;5;10t"}),
    [](const auto& info) { return info.param.name; });

TEST(StreamHandler, XtversionWithEmptyNameSaysLibnimbrel) {
  StreamTerminal t;
  t.handler().record();
  // A callback that is present but returns an empty name still gets an answer, with the library's
  // name in its place.
  t.handler().xtversion = [](StreamHandler&) { return std::string_view(); };
  t.feed("\x1b[>q");
  EXPECT_EQ(t.handler().replies, "\x1bP>|libnimbrel\x1b\\");
}

TEST(StreamHandler, RepliesNeedingACallbackAreSilentWithOnlyWritePty) {
  StreamTerminal t;
  t.handler().record();
  // Each of these queries needs data that only a callback has, so being able to write is not
  // enough to answer it.
  t.feed("\x05\x1b[c\x1b[?996n\x1b[14t\x1b[18t");
  EXPECT_EQ(t.handler().replies, "");
}

TEST(StreamHandler, LongEnquiryAnswerIsDropped) {
  StreamTerminal t;
  addCallbacks(t.handler());
  // Static so that the lambda can name it without a capture and the view it returns stays valid
  // after the call. It replaces the short answer set by addCallbacks, so the assignment must come
  // second.
  static const std::string long_answer(256, 'a');
  t.handler().enquiry = [](StreamHandler&) { return std::string_view(long_answer); };
  t.feed("\x05");
  EXPECT_EQ(t.handler().replies, "");
}

TEST(StreamHandler, BellCallback) {
  StreamTerminal t;
  static int rings = 0;
  t.handler().bell = [](StreamHandler&) { ++rings; };
  // The second bell arrives inside an unfinished CSI sequence: control characters there are
  // carried out at once and the sequence then goes on to its final A. Hence two rings.
  t.feed("\x07\x1b[1\x07" "A");
  EXPECT_EQ(rings, 2);
}

}  // namespace
}  // namespace nimbrel::terminal

namespace nimbrel::terminal {
namespace {

TEST(StreamHandler, FullResetSequence) {
  StreamTerminal t;
  // The reset arrives on the alternate screen with all tab stops cleared, so it has three things
  // to undo. The tab right after it is what proves the stops: without them the cursor would end at
  // 9.
  t.feed("abc\x1b[3g\x1b[?1049hdef\x1b" "c\t");
  EXPECT_EQ(t.terminal->screens.alternate, nullptr);
  EXPECT_EQ(rowText(t.screen(), 0), U"");
  EXPECT_EQ(t.screen().cursor.x, 8) << "the tab stops are back";
  t.feed("\rab\x1b(c");  // an intermediate makes it no reset
  EXPECT_EQ(rowText(t.screen(), 0), U"ab");
}

}  // namespace
}  // namespace nimbrel::terminal
