// Every control, ESC and CSI row of the io stream: the lines it logs, the
// messages it sends the io thread and the surface, and what it does to the
// terminal. Where the io stream shares the terminal-only stream's operation,
// the two terminals must end alike; the rows the io stream does its own way
// are checked on their own below.

#include "termio/IoHandler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "support/TestAllocators.h"
#include "terminal/TestScreen.h"
#include "termio/TestIoStream.h"

namespace nimbrel::termio {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using Texts = std::vector<std::string>;

// Drives the io stream with control, ESC and CSI sequences and checks its log lines, its messages
// to the io thread and the surface, and the terminal it leaves behind. The tables hold rows that
// expectRow() feeds to both an io stream and a terminal-only stream, each prepared with the same
// text, so a row needs to state only the logs and messages while the second terminal supplies the
// expected state. The later tests cover behaviour that depends on the handler's configuration, its
// allocator or a particular starting screen, and look at the terminal directly. Log lines and
// messages are compared as exact text and in order, so a change of wording or sequence fails here.
// The small helpers from here on build those texts.
std::string warning(std::string_view text) { return "warning(stream): " + std::string(text); }
std::string info(std::string_view text) { return "info(stream): " + std::string(text); }
// The handler logs under a scope of its own, so this prefix also tells that the parser accepted
// the sequence and passed it on, where a line from warning() comes from the stream.
std::string handlerWarning(std::string_view text) { return "warning(io_handler): " + std::string(text); }
// An empty reply still gives the text "write_small " with its trailing space: a message of no
// bytes, which is not the same as no message.
std::string small(std::string_view reply) { return "write_small " + std::string(reply); }
std::string stable(std::string_view reply) { return "write_stable " + std::string(reply); }

// What a handler with its default clipboard setting answers; the 52 goes away when clipboard
// writes are denied, as the device attributes test further down shows.
constexpr std::string_view da1 = "ESC[?62;22;52c";
constexpr std::string_view da2 = "ESC[>1;10;0c";

// One input with what it must cause. A list left out is still checked: it means that nothing may
// be logged or sent there, so {"\x08"} alone claims a silent sequence.
struct Row {
  std::string input;
  Texts lines = {};
  Texts io = {};
  Texts app = {};
};

// Every row starts from two rows of text with the cursor on row 3, column 5
// (1-based) of a 10x5 terminal, a cursor the sequences can move either way.
constexpr std::string_view start = "abcdefghijklmnopqrst\r\nuvwxyz\x1b[3;5H";

// Feeds the row to the io stream and to the terminal-only stream: the io
// stream logs and sends as the row says, and both terminals end alike.
void expectRow(const Row& row) {
  SCOPED_TRACE(escaped(row.input));
  IoStreamTerminal io;
  terminal::StreamTerminal only;
  // Fed before the log capture exists, so that only the row's own lines are compared. Its messages
  // are not drained, so the starting text must not send any, or the checks on the mailboxes below
  // would see them.
  io.feed(start);
  only.feed(start);
  {
    testing::LogCapture captured;
    io.feed(row.input);
    // Read before the second stream gets the row, since both streams log into the same capture and
    // the shared lines would otherwise appear twice.
    EXPECT_THAT(captured.lines(), ElementsAreArray(row.lines));
    // Fed while the capture is still alive, so its log lines end up there too, where nothing
    // compares them.
    only.feed(row.input);
  }
  EXPECT_THAT(io.ioMessages(), ElementsAreArray(row.io));
  EXPECT_THAT(io.surfaceMessages(), ElementsAreArray(row.app));
  // For a sequence refused with a warning this also shows that the io stream's terminal went no
  // further than the terminal-only one.
  EXPECT_EQ(stateOf(*io.terminal), stateOf(*only.terminal));
}

TEST(IoHandlerRows, C0ControlsInText) {
  // 0x05 asks for the enquiry response, which is empty by default, so an empty message is queued
  // all the same. NUL has its own call after the loop because the std::string built from a literal
  // would stop at it.
  const Row rows[] = {
      {"\x01"},
      {"\x02"},
      {"\x03", {warning("invalid C0 character, ignoring: 0x3")}},
      {"\x04", {warning("invalid C0 character, ignoring: 0x4")}},
      {"\x05", {}, {small("")}},
      {"\x06", {warning("invalid C0 character, ignoring: 0x6")}},
      {"\x07", {}, {}, {"ring_bell"}},
      {"\x08"},
      {"\x09"},
      {"\x0a"},
      {"\x0b"},
      {"\x0c"},
      {"\x0d"},
      {"\x0e"},
      {"\x0f"},
      // In text the bytes from 0x10 are printed, which puts nothing on the screen.
      {"\x10"},
      {"\x18"},
      {"\x1f"},
  };
  for (const Row& row : rows) expectRow(row);
  // A string literal cannot begin with NUL and keep it.
  expectRow({std::string(1, '\0')});
}

TEST(IoHandlerRows, C0ControlsInsideASequence) {
  // The literals are split after the control byte because a hex escape takes in as many hex digits
  // as follow: "\x032C" would be read as one escape. A control inside a sequence is carried out at
  // once and the sequence then goes on, except after CAN and SUB. 0x10 is logged here although the
  // same byte in plain text is silent.
  const Row rows[] = {
      {"\x1b[\x03" "2C", {warning("invalid C0 character, ignoring: 0x3")}},
      {"\x1b[\x05" "2C", {}, {small("")}},
      {"\x1b[\x07" "2C", {}, {}, {"ring_bell"}},
      {"\x1b[\x08" "2C"},
      {"\x1b[\x0a" "2C"},
      {"\x1b[\x0e" "2C"},
      {"\x1b[\x10" "2C", {warning("invalid C0 character, ignoring: 0x10")}},
      // CAN and SUB end the sequence.
      {"\x1b[\x18" "2C", {warning("invalid C0 character, ignoring: 0x18")}},
      {"\x1b[\x1a" "2C", {warning("invalid C0 character, ignoring: 0x1a")}},
      {"\x1b\x1f" "D", {warning("invalid C0 character, ignoring: 0x1f")}},
  };
  for (const Row& row : rows) expectRow(row);
}

TEST(IoHandlerRows, C1ControlsActAsTheirEscSequence) {
  // A C1 byte stands for ESC and the byte 0x40 lower: 0x84 - 0x40 = 0x44, the letter D. It then
  // takes the same route as the typed sequence, so 0x81 and 0x82 become ESC A and ESC B, which are
  // read as charset selections without an intermediate and fail with a second line. The bytes are
  // sent after an ESC or inside a CSI sequence, where the parser executes them.
  const Row rows[] = {
      {"\x1b\x84", {info("executing C1 0x84 as ESC D")}},
      {"\x1b\x85", {info("executing C1 0x85 as ESC E")}},
      {"\x1b\x88", {info("executing C1 0x88 as ESC H")}},
      {"\x1b\x8d", {info("executing C1 0x8d as ESC M")}},
      {"\x1b\x8e", {info("executing C1 0x8e as ESC N")}},
      {"\x1b\x8f", {info("executing C1 0x8f as ESC O")}},
      {"\x1b\x96", {info("executing C1 0x96 as ESC V")}},
      {"\x1b\x97", {info("executing C1 0x97 as ESC W")}},
      {"\x1b\x9a", {info("executing C1 0x9a as ESC Z")}, {stable(da1)}},
      // 0x9A ends a sequence in progress, and answers.
      {"\x1b[1;2\x9a" "5", {info("executing C1 0x9a as ESC Z")}, {stable(da1)}},
      {"\x1b\x81", {info("executing C1 0x81 as ESC A"), warning("invalid charset intermediate: {  }")}},
      {"\x1b\x82", {info("executing C1 0x82 as ESC B"), warning("invalid charset intermediate: {  }")}},
      {"\x1b\x80", {info("executing C1 0x80 as ESC @"), warning("unimplemented ESC action: ESC  @")}},
      {"\x1b\x83", {info("executing C1 0x83 as ESC C"), warning("unimplemented ESC action: ESC  C")}},
      {"\x1b\x87", {info("executing C1 0x87 as ESC G"), warning("unimplemented ESC action: ESC  G")}},
      {"\x1b\x99", {info("executing C1 0x99 as ESC Y"), warning("unimplemented ESC action: ESC  Y")}},
  };
  for (const Row& row : rows) expectRow(row);
}

TEST(IoHandlerRows, EscSequences) {
  const Row rows[] = {
      {"\x1b(0q"},
      {"\x1b)A\x0eq"},
      {"\x1b*B"},
      {"\x1b+0"},
      {"\x1b" "B", {warning("invalid charset intermediate: {  }")}},
      {"\x1b-B", {warning("invalid charset intermediate: { 45 }")}},
      {"\x1b(-0", {warning("invalid charset intermediate: { 40, 45 }")}},
      {"\x1b" "7\x1b[H"},
      {"\x1b#7", {warning("invalid command: ESC # 7")}},
      {"\x1b" "7\x1b[H\x1b" "8"},
      {"\x1b#8"},
      {"\x1b(8", {warning("unimplemented ESC action: ESC ( 8")}},
      {"\x1b="},
      {"\x1b=\x1b>"},
      {"\x1b#=", {warning("unimplemented setMode: ESC # =")}},
      {"\x1b#>", {warning("unimplemented setMode: ESC # >")}},
      {"\x1b" "D"},
      {"\x1b#D", {warning("invalid index command: ESC # D")}},
      {"\x1b" "E"},
      {"\x1b#E", {warning("invalid next line command: ESC # E")}},
      {"\x1bH"},
      {"\x1b#H", {warning("invalid tab set command: ESC # H")}},
      {"\x1bM"},
      {"\x1b#M", {warning("invalid reverse index command: ESC # M")}},
      {"\x1bN"},
      {"\x1b#N", {warning("invalid single shift 2 command: ESC # N")}},
      {"\x1bO"},
      {"\x1b#O", {warning("invalid single shift 3 command: ESC # O")}},
      {"\x1bVx"},
      {"\x1b#V", {warning("unimplemented ESC callback: ESC # V")}},
      {"\x1bV\x1bWx"},
      {"\x1b#W", {warning("unimplemented ESC callback: ESC # W")}},
      {"\x1bZ", {}, {stable(da1)}},
      {"\x1b#Z", {warning("unimplemented ESC callback: ESC # Z")}},
      {"\x1b\\"},
      {"\x1b#\\"},
      {"\x1b" "c", {}, {"color_scheme_report force=false"}, {"progress_report state=0 progress=none"}},
      {"\x1b#c", {warning("invalid full reset command: ESC # c")}},
      {"\x1bn"},
      {"\x1b#n", {warning("invalid locking shift 2 command: ESC # n")}},
      {"\x1bo"},
      {"\x1b#o", {warning("invalid locking shift 3 command: ESC # o")}},
      {"\x1b|"},
      {"\x1b#|", {warning("invalid locking shift 3 right command: ESC # |")}},
      {"\x1b}"},
      {"\x1b#}", {warning("invalid locking shift 2 right command: ESC # }")}},
      {"\x1b~"},
      {"\x1b#~", {warning("invalid locking shift 1 right command: ESC # ~")}},
      {"\x1bQ", {warning("unimplemented ESC action: ESC  Q")}},
  };
  for (const Row& row : rows) expectRow(row);
}

// The rows that take a count or a position: accepted with one parameter,
// refused with more, and with intermediates.
struct CountedRow {
  // Also the byte the sequence is logged with when it has too many parameters. The name is legal
  // for a member because final is a keyword only in certain places of a declaration.
  char final;
  std::string_view too_many;      // the line for more parameters than it takes
  // Differs from the typed byte for aliases: CSI >1k is logged as "CSI A with intermediates: >",
  // while CSI 1;2k still ends its line in k.
  char shared_final;              // the final byte the intermediates line names
  std::string_view accepted = "2";  // parameters of an accepted form
};

TEST(IoHandlerRows, CsiCountsAndPositions) {
  const CountedRow rows[] = {
      {'A', "invalid cursor up command: ", 'A'},
      {'k', "invalid cursor up command: ", 'A'},
      {'B', "invalid cursor down command: ", 'B'},
      {'C', "invalid cursor right command: ", 'C'},
      {'D', "invalid cursor left command: ", 'D'},
      {'j', "invalid cursor left command: ", 'D'},
      {'E', "invalid cursor down command: ", 'E'},
      {'F', "invalid cursor up command: ", 'F'},
      {'G', "invalid HPA command: ", 'G'},
      {'`', "invalid HPA command: ", 'G'},
      {'I', "invalid horizontal tab command: ", 'I'},
      {'L', "invalid IL command: ", 'L'},
      {'M', "invalid DL command: ", 'M'},
      {'P', "invalid delete characters command: ", 'P'},
      {'S', "invalid scroll up command: ", 'S'},
      {'T', "invalid scroll down command: ", 'T'},
      {'X', "invalid erase characters command: ", 'X'},
      {'Z', "invalid horizontal tab back command: ", 'Z'},
      {'a', "invalid HPR command: ", 'a'},
      {'b', "invalid print repeat command: ", 'b'},
      {'d', "invalid VPA command: ", 'd'},
      {'e', "invalid VPR command: ", 'e'},
  };
  for (const CountedRow& row : rows) {
    // The accepted forms expect no log line and no message, and leave the effect itself to the
    // comparison of the two terminals.
    expectRow({fmt::format("\x1b[{}{}", row.accepted, row.final)});
    // A missing count and the explicit 0 below are separate inputs to the parser, and both must be
    // accepted.
    expectRow({fmt::format("\x1b[{}", row.final)});
    expectRow({fmt::format("\x1b[0{}", row.final)});
    // Doubled braces are literal braces to the formatter. For final A the expected line is
    // "invalid cursor up command: ESC [  { 1, 2 } A", with two spaces where intermediates would be
    // printed.
    expectRow({fmt::format("\x1b[1;2{}", row.final), {warning(fmt::format("{}ESC [  {{ 1, 2 }} {}", row.too_many, row.final))}});
    expectRow({fmt::format("\x1b[>1{}", row.final),
               {warning(fmt::format("ignoring unimplemented CSI {} with intermediates: >", row.shared_final))}});
  }
  // The two with forms of their own.
  const Row others[] = {
      {"\x1b[2@"},
      {"\x1b[0@"},
      {"\x1b[1;2@", {warning("invalid ICH command: ESC [  { 1, 2 } @")}},
      {"\x1b[>1@", {warning("ignoring unimplemented CSI @: ESC [ > { 1 } @")}},
      {"\x1b[2;7H"},
      {"\x1b[4f"},
      {"\x1b[H"},
      {"\x1b[1;2;3H", {warning("invalid CUP command: ESC [  { 1, 2, 3 } H")}},
      {"\x1b[1;2;3f", {warning("invalid CUP command: ESC [  { 1, 2, 3 } f")}},
      {"\x1b[?1;1f", {warning("ignoring unimplemented CSI H with intermediates: ?")}},
  };
  // H and f are one command: too many parameters are logged with the byte that was typed, but an
  // intermediate is logged as H for both. Unlike the counts above, two parameters are valid here
  // and it takes a third to be refused.
  for (const Row& row : others) expectRow(row);
}

TEST(IoHandlerRows, CsiEraseAndTabStops) {
  // For J and K the ? form is accepted and > or $ is refused. CSI g needs its parameter: CSI 0g
  // works, while CSI g is refused and not read as 0. The modes 2 and 256 fail with different
  // lines, 256 being one past the largest value of a byte. For W a single wrong intermediate is an
  // invalid command, but two of them are an unimplemented sequence.
  const Row rows[] = {
      {"\x1b[J"},
      {"\x1b[1J"},
      {"\x1b[2J"},
      {"\x1b[3J"},
      {"\x1b[22J"},
      {"\x1b[?2J"},
      {"\x1b[4J", {warning("invalid erase display command: ESC [  { 4 } J")}},
      {"\x1b[0;1J", {warning("invalid erase display command: ESC [  { 0, 1 } J")}},
      {"\x1b[>J", {warning("invalid erase display command: ESC [ > {  } J")}},
      {"\x1b[K"},
      {"\x1b[1K"},
      {"\x1b[2K"},
      {"\x1b[?1K"},
      {"\x1b[3K", {warning("invalid erase line command: ESC [  { 3 } K")}},
      {"\x1b[$K", {warning("invalid erase line command: ESC [ $ {  } K")}},
      {"\x1b[W"},
      {"\x1b[0W"},
      {"\x1b[2W"},
      {"\x1b[5W"},
      {"\x1b[5W\x1b[?5W"},
      {"\x1b[3W", {warning("invalid cursor tabulation control: ESC [  { 3 } W")}},
      {"\x1b[?4W", {warning("invalid cursor tabulation control: ESC [ ? { 4 } W")}},
      {"\x1b[>5W", {warning("invalid cursor tabulation control: ESC [ > { 5 } W")}},
      {"\x1b[>$W", {warning("ignoring unimplemented CSI W with intermediates: >$")}},
      {"\x1b[0g"},
      {"\x1b[3g"},
      {"\x1b[g", {warning("invalid tab clear command: ESC [  {  } g")}},
      {"\x1b[256g", {warning("invalid tab clear mode: 256")}},
      {"\x1b[2g", {warning("unknown tab clear mode: @enumFromInt(2)")}},
      {"\x1b[?3g", {warning("ignoring unimplemented CSI g with intermediates: ?")}},
  };
  for (const Row& row : rows) expectRow(row);
}

TEST(IoHandlerRows, CsiDeviceQueriesAndModes) {
  // Some lines print the intermediate as its decimal character code, so 63 is ? and 61 is =. An
  // unknown mode in a list is logged and the modes around it still apply. In the SGR lines .full
  // is the whole list and .partial what was left from the attribute that failed: for 1, 99, 32 the
  // bold is already taken and { 99, 32 } remains. The cursor report is 3;5 because that is where
  // the starting text leaves the cursor.
  const Row rows[] = {
      {"\x1b[c", {}, {stable(da1)}},
      {"\x1b[1;2c", {}, {stable(da1)}},
      {"\x1b[>c", {}, {stable(da2)}},
      {"\x1b[=c", {handlerWarning("unimplemented device attributes req: .tertiary")}},
      {"\x1b[?c", {warning("invalid device attributes command: ESC [ ? {  } c")}},
      {"\x1b[4h"},
      {"\x1b[4h\x1b[4l"},
      {"\x1b[?1;9999;25h", {warning("unimplemented mode: 9999")}},
      {"\x1b[?7l"},
      {"\x1b[>1h", {warning("invalid set mode command: ESC [ > { 1 } h")}},
      {"\x1b[>1l", {warning("invalid set mode command: ESC [ > { 1 } l")}},
      {"\x1b[1;31m"},
      // Unknown attributes change nothing and are logged; the known ones
      // around them still apply.
      {"\x1b[1;99;32m", {handlerWarning("unimplemented or unknown SGR attribute: .{ .full = { 1, 99, 32 }, .partial = { 99, 32 } }")}},
      {"\x1b[38;2;1;2m", {handlerWarning("unimplemented or unknown SGR attribute: .{ .full = { 38, 2, 1, 2 }, .partial = { 38, 2, 1, 2 } }")}},
      {"\x1b[4:2:1;3m", {handlerWarning("unimplemented or unknown SGR attribute: .{ .full = { 4, 2, 1, 3 }, .partial = { 4, 2, 1, 3 } }")}},
      {"\x1b[>4;2m"},
      {"\x1b[>4;2m\x1b[>4m"},
      {"\x1b[>3m", {warning("invalid setModifyKeyFormat: ESC [ > { 3 } m")}},
      {"\x1b[>4;2;1m", {warning("invalid setModifyKeyFormat: ESC [ > { 4, 2, 1 } m")}},
      {"\x1b[?1m", {warning("unknown CSI m with intermediate: 63")}},
      {"\x1b[?$m", {warning("ignoring unimplemented CSI m with intermediates: ?$")}},
      {"\x1b[5n", {}, {stable("ESC[0n")}},
      {"\x1b[6n", {}, {small("ESC[3;5R")}},
      {"\x1b[7n", {warning("invalid device status report command: ESC [  { 7 } n")}},
      {"\x1b[5;6n", {warning("invalid device status report command: ESC [  { 5, 6 } n")}},
      {"\x1b[?5n", {warning("invalid device status report command: ESC [ ? { 5 } n")}},
      {"\x1b[?5$n", {warning("invalid device status report command: ESC [ ?$ { 5 } n")}},
      {"\x1b[>4;2m\x1b[>n"},
      {"\x1b[=n", {warning("unknown CSI n with intermediate: 61")}},
      {"\x1b[>$n", {warning("ignoring unimplemented CSI n with intermediates: >$")}},
      {"\x1b[?25$p", {}, {small("ESC[?25;1$y")}},
      {"\x1b[?9999$p", {}, {small("ESC[?9999;0$y")}},
      {"\x1b[?1;2$p", {warning("invalid DECRQM command: ESC [ ?$ { 1, 2 } p")}},
      {"\x1b[4$p", {warning("ignoring unimplemented CSI p with intermediates: $")}},
  };
  for (const Row& row : rows) expectRow(row);
}

TEST(IoHandlerRows, CsiCursorMarginsWindowAndKeyboard) {
  // CSI s saves the cursor, but sets the left and right margins once mode 69 is on, hence the rows
  // that set that mode first. CSI t without parameters is logged as an error, not a warning, so
  // its line is spelled out in full. CSI 22 and 23 t are accepted silently with a 0 or 2 after
  // them and refused otherwise. Keyboard flags of 32 are refused, since the accepted values end at
  // 31. A sequence followed by x or a second sequence makes the first one's effect visible in the
  // compared state.
  const Row rows[] = {
      {"\x1b[3 q"},
      {"\x1b[6 q"},
      {"\x1b[7 q", {warning("invalid cursor style value: 7")}},
      {"\x1b[1;2 q", {warning("invalid set cursor style command: ESC [   { 1, 2 } q")}},
      {"\x1b[1\"qx"},
      {"\x1b[1\"q\x1b[2\"qx"},
      {"\x1b[3\"q", {warning("invalid set protected mode command: ESC [ \" { 3 } q")}},
      {"\x1b[>q", {}, {small("ESCP>|nimbrel " + std::string(coreVersionString()) + "ESC\\")}},
      {"\x1b[q", {warning("ignoring unimplemented CSI q with intermediates: ")}},
      {"\x1b[?q", {warning("ignoring unimplemented CSI q with intermediates: ?")}},
      {"\x1b[2;4r"},
      {"\x1b[1;2;3r", {warning("invalid DECSTBM command: ESC [  { 1, 2, 3 } r")}},
      {"\x1b[?25l\x1b[?25s\x1b[?25h\x1b[?25r"},
      {"\x1b[?1;9999r", {warning("unimplemented restore mode: 9999")}},
      {"\x1b[>r", {warning("unknown CSI r with intermediate: ESC [ > {  } r")}},
      {"\x1b[>$r", {warning("ignoring unimplemented CSI r with intermediates: ESC [ >$ {  } r")}},
      {"\x1b[s\x1b[H\x1b[u"},
      {"\x1b[?69h\x1b[s"},
      {"\x1b[?69h\x1b[2;5s"},
      {"\x1b[1;2;3s", {warning("invalid DECSLRM command: ESC [  { 1, 2, 3 } s")}},
      {"\x1b[>1s"},
      {"\x1b[>s"},
      {"\x1b[>2s", {warning("invalid XTSHIFTESCAPE command: ESC [ > { 2 } s")}},
      {"\x1b[?9999s", {warning("unimplemented save mode: 9999")}},
      {"\x1b[=s", {warning("unknown CSI s with intermediate: ESC [ = {  } s")}},
      {"\x1b[=$s", {warning("ignoring unimplemented CSI s with intermediates: ESC [ =$ {  } s")}},
      {"\x1b[14t", {}, {"size_report csi_14_t"}},
      {"\x1b[16t", {}, {"size_report csi_16_t"}},
      {"\x1b[18t", {}, {"size_report csi_18_t"}},
      {"\x1b[21t", {}, {}, {"report_title"}},
      {"\x1b[t", {"error(stream): ignoring CSI t with no parameters: ESC [  {  } t"}},
      {"\x1b[14;1t", {warning("ignoring CSI 14 t with extra parameters: ESC [  { 14, 1 } t")}},
      {"\x1b[16;1t", {warning("ignoring CSI 16 t with extra parameters: ESC [  { 16, 1 } t")}},
      {"\x1b[18;1t", {warning("ignoring CSI 18 t with extra parameters: ESC [  { 18, 1 } t")}},
      {"\x1b[21;1t", {warning("ignoring CSI 21 t with extra parameters: ESC [  { 21, 1 } t")}},
      {"\x1b[22t", {warning("ignoring CSI 22/23 t with extra parameters: ESC [  { 22 } t")}},
      {"\x1b[23;1t", {warning("ignoring CSI 22/23 t with extra parameters: ESC [  { 23, 1 } t")}},
      {"\x1b[22;0t"},
      {"\x1b[23;2;5t"},
      {"\x1b[5t", {warning("ignoring CSI t with unimplemented parameter: ESC [  { 5 } t")}},
      {"\x1b[>14t", {warning("ignoring unimplemented CSI t with intermediates: ESC [ > { 14 } t")}},
      {"\x1b[>5u"},
      {"\x1b[>u"},
      {"\x1b[>32u", {warning("invalid pushKittyKeyboard command: ESC [ > { 32 } u")}},
      {"\x1b[>5u\x1b[?u", {}, {small("ESC[?5u")}},
      {"\x1b[>5u\x1b[>3u\x1b[<u"},
      {"\x1b[>5u\x1b[<8u"},
      {"\x1b[>5u\x1b[<0u"},
      {"\x1b[>5u\x1b[=2;2u"},
      {"\x1b[>5u\x1b[=1;3u"},
      {"\x1b[=32u", {warning("invalid setKittyKeyboard command: ESC [ = { 32 } u")}},
      {"\x1b[=1;4u", {warning("invalid setKittyKeyboard command: ESC [ = { 1, 4 } u")}},
      {"\x1b[$u", {warning("unknown CSI u with intermediate: ESC [ $ {  } u")}},
      {"\x1b[>$u", {warning("ignoring unimplemented CSI u: ESC [ >$ {  } u")}},
      {"\x1b[1$}x"},
      {"\x1b[2$}", {warning("unimplemented CSI callback: ESC [ $ { 2 } }")}},
      {"\x1b[1;2$}", {warning("unimplemented CSI callback: ESC [ $ { 1, 2 } }")}},
      {"\x1b[}", {warning("unimplemented CSI callback: ESC [  {  } }")}},
      {"\x1b[y", {warning("unimplemented CSI action: ESC [  {  } y")}},
  };
  for (const Row& row : rows) expectRow(row);
}

// -- The rows the io stream does its own way -------------------------------

TEST(IoHandler, PrimaryDeviceAttributesOfferTheClipboardUnlessWritingItIsDenied) {
  // Asking counts as offering: only deny takes the 52 out of the reply.
  const std::pair<config::ClipboardWrite, std::string_view> cases[] = {
      {config::ClipboardWrite::allow, "ESC[?62;22;52c"},
      {config::ClipboardWrite::ask, "ESC[?62;22;52c"},
      {config::ClipboardWrite::deny, "ESC[?62;22c"},
  };
  for (const auto& [clipboard_write, reply] : cases) {
    IoStreamTerminal t;
    t.handler().clipboard_write = clipboard_write;
    t.feed("\x1b[c\x1b[>c\x1b" "Z");
    // The first and last replies are the same because ESC Z is another way to ask for the primary
    // attributes; the secondary ones in between do not depend on the clipboard setting.
    EXPECT_THAT(t.ioMessages(), ElementsAre(stable(reply), stable(da2), stable(reply)));
    EXPECT_TRUE(t.handler().writer_messaged);
  }
}

TEST(IoHandler, EnquirySendsTheConfiguredResponseInlineUpTo38Bytes) {
  const std::string inline_most(38, 'a');
  const std::string too_long(39, 'b');
  // The first member only views the strings above, which therefore have to live as long as the
  // table does.
  const std::pair<std::string_view, std::string> cases[] = {
      {"", small("")},
      {inline_most, small(inline_most)},
      {too_long, "write_alloc " + too_long},
  };
  for (const auto& [response, message] : cases) {
    IoStreamTerminal t;
    // Has to be set before the feed, since the reply is made from it while the enquiry byte is
    // parsed.
    t.handler().enquiry_response = response;
    t.feed("\x05");
    EXPECT_THAT(t.ioMessages(), ElementsAre(message));
  }
}

TEST(IoHandler, AnEnquiryWhoseReplyCannotBeAllocatedIsLoggedAndSendsNothing) {
  // Declared before the terminal, so that it is still there when the handler pointing to it is
  // destroyed.
  testing::FailingAllocator replies(1);
  IoStreamTerminal t;
  t.handler().allocator = &replies;
  // 42 bytes, 4 more than a message holds inline, so the reply cannot avoid the allocator.
  t.handler().enquiry_response = std::string_view("a response of more than thirty-eight bytes");
  testing::LogCapture captured;
  // The x behind the enquiry is text, and its place in the first column shows that the failed
  // reply put nothing on the screen.
  t.feed("\x05" "x");
  EXPECT_THAT(captured.lines(), ElementsAre("warning(io_handler): error handling VT action action=.enquiry "
                                            "err=error.OutOfMemory"));
  EXPECT_THAT(t.ioMessages(), IsEmpty());
  EXPECT_EQ(terminal::rowText(t.screen(), 0), U"x") << "the stream went on";
}

TEST(IoHandler, LineFeedsOnlyIndexEvenInLinefeedMode) {
  for (const std::string_view control : {"\n", "\v", "\f"}) {
    IoStreamTerminal t;
    // Mode 20 makes a line feed also return to the first column on terminals that honour it here.
    // After abc the cursor is at column 3 from 0, so a return would show as 0, while an index
    // alone leaves 3 and moves to row 1.
    t.feed("\x1b[20habc");
    t.feed(control);
    EXPECT_EQ(t.screen().cursor.x, 3) << "no carriage return";
    EXPECT_EQ(t.screen().cursor.y, 1);
  }
}

// A configured style, a cursor sequence, and the cursor that must result. The blink is looked up
// in the terminal's modes and not in the cursor, because the sequence changes that mode together
// with the shape.
struct CursorStyleCase {
  std::string input;
  terminal::CursorShape configured;
  // Empty when the configuration leaves the blink open; style 0 then blinks.
  std::optional<bool> configured_blink;
  terminal::CursorShape shape;
  bool blinking;
  // Whether the handler regards the cursor as following the configured style; true after style 0
  // or no parameter, false after an explicit style.
  bool default_cursor;
};

TEST(IoHandler, CursorStyleZeroRestoresTheConfiguredStyle) {
  using Shape = terminal::CursorShape;
  // For styles 1 to 6 the configured shape and blink are both the opposite of what is expected, so
  // a handler that fell back to the configuration would fail. Odd numbers blink and even ones are
  // steady: 3 is a blinking underline, 4 a steady one. The third row sets a bar first, to show
  // that 0 undoes an explicit style.
  const CursorStyleCase cases[] = {
      {"\x1b[0 q", Shape::bar, std::nullopt, Shape::bar, true, true},  // blinking when the blink is unset
      {"\x1b[ q", Shape::underline, false, Shape::underline, false, true},
      {"\x1b[5 q\x1b[0 q", Shape::block, true, Shape::block, true, true},
      {"\x1b[1 q", Shape::bar, false, Shape::block, true, false},
      {"\x1b[2 q", Shape::bar, true, Shape::block, false, false},
      {"\x1b[3 q", Shape::bar, false, Shape::underline, true, false},
      {"\x1b[4 q", Shape::bar, true, Shape::underline, false, false},
      {"\x1b[5 q", Shape::block, false, Shape::bar, true, false},
      {"\x1b[6 q", Shape::block, true, Shape::bar, false, false},
  };
  for (const CursorStyleCase& c : cases) {
    IoStreamTerminal t;
    t.handler().default_cursor_style = c.configured;
    t.handler().default_cursor_blink = c.configured_blink;
    t.feed(c.input);
    EXPECT_EQ(t.screen().cursor.shape, c.shape) << escaped(c.input);
    EXPECT_EQ(t.terminal->modes.get(terminal::Mode::cursor_blinking), c.blinking) << escaped(c.input);
    EXPECT_EQ(t.handler().default_cursor, c.default_cursor) << escaped(c.input);
  }
}

TEST(IoHandler, FullResetSetsThePointerShapeToTextOnlyWhenItWasAnother) {
  IoStreamTerminal t;
  t.feed("\x1b]22;pointer\x1b\\");
  EXPECT_EQ(t.terminal->mouse_shape, terminal::MouseShape::pointer);
  // This check also empties the mailbox, so that the one after the reset sees only what the reset
  // sends.
  EXPECT_THAT(t.surfaceMessages(), ElementsAre(fmt::format("set_mouse_shape {}", int(terminal::MouseShape::pointer))));
  // The literal is split because c is a hex digit and would otherwise become part of the escape.
  t.feed("\x1b" "c");
  EXPECT_EQ(t.terminal->mouse_shape, terminal::MouseShape::text);
  const std::string text_shape = fmt::format("set_mouse_shape {}", int(terminal::MouseShape::text));
  // The order counts: the pointer shape is sent before the progress report.
  EXPECT_THAT(t.surfaceMessages(), ElementsAre(text_shape, "progress_report state=0 progress=none"));
  EXPECT_THAT(t.ioMessages(), ElementsAre("color_scheme_report force=false"));
  // The shape is text by now, so the second reset has no change to tell the surface and sends the
  // progress report alone.
  t.feed("\x1b" "c");
  EXPECT_THAT(t.surfaceMessages(), ElementsAre("progress_report state=0 progress=none"));
}

TEST(IoHandler, ATitleThatIsNotUtf8IsDroppedWithItsWarning) {
  IoStreamTerminal t;
  t.feed("\x1b]0;kept\x07");
  testing::LogCapture captured;
  // 0xc3 opens a two-byte UTF-8 character, but 0x28 is an opening parenthesis and not a
  // continuation byte. The whole title is refused, the readable part before it included.
  t.feed("\x1b]0;bad \xc3\x28\x07");
  EXPECT_THAT(captured.lines(), ElementsAre(warning("change title request: invalid utf-8, ignoring request")));
  EXPECT_EQ(t.terminal->title(), "kept");
}

// A style the page has no room for, with no memory to grow the page: the
// cursor keeps its style and each attribute that could not be set is logged,
// whether the sequence takes the plain SGR path or the parser's.
TEST(IoHandler, AnAttributeWhoseStyleCannotBeRegisteredIsLoggedWithItsError) {
  // The colour's three parts are equal, so this text would not notice them being swapped.
  const std::string direct = "error setting attribute .{ .direct_color_fg = .{ .r = 7, .g = 7, .b = 7 } }: error.OutOfMemory";
  const std::string bold = "error setting attribute .{ .bold = void }: error.OutOfMemory";
  // Attributes are tried one by one: when the colour fails, the bold behind it is still attempted
  // and logged on its own. In the last row the unknown 99 is logged ahead of the colour's failure
  // although it comes later in the sequence, and the empty field between the colons appears as the
  // 0 in { 38, 2, 0, 7, 7, 7, 99 }.
  const Row rows[] = {
      {"\x1b[38;2;7;7;7m", {handlerWarning(direct)}},
      {"\x1b[38:2::7:7:7;1m", {handlerWarning(direct), handlerWarning(bold)}},
      {"\x1b[38:2::7:7:7;99m",
       {handlerWarning("unimplemented or unknown SGR attribute: .{ .full = { 38, 2, 0, 7, 7, 7, 99 }, .partial = { 99 } }"),
        handlerWarning(direct)}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(escaped(row.input));
    // Declared before the terminal that allocates from it, so that it is destroyed after it.
    SwitchableAllocator allocator;
    IoStreamTerminal t(1000, 100, allocator);
    // Without a full style set the new style would simply find room and no error would come up, so
    // the test stops here if the set cannot be filled.
    ASSERT_TRUE(terminal::fillLastStyleSet(t.screen()));
    // A copy, not a reference, so that it still holds the old style when the two are compared
    // after the feed.
    const terminal::Style kept = t.screen().cursor.style;
    // Switched on only now, because building the terminal and filling its styles need memory
    // themselves.
    allocator.refuse = true;
    testing::LogCapture captured;
    t.feed(row.input);
    // The page list's notes on its growth aside.
    Texts warnings = captured.lines();
    std::erase_if(warnings, [](const std::string& line) { return line.starts_with("info(page_list)"); });
    EXPECT_THAT(warnings, ElementsAreArray(row.lines));
    EXPECT_EQ(t.screen().cursor.style, kept);
    // The failed attempts must also leave the screen's own bookkeeping consistent, not just the
    // style as it was.
    EXPECT_SCREEN_INTACT(t.screen());
  }
}

// ED 2 brings a viewport scrolled into the scrollback back to the active
// area, which it erases; the other kinds leave the viewport where it is.
TEST(IoHandler, EraseDisplayCompleteScrollsTheViewportToTheActiveArea) {
  const struct {
    std::string_view input;
    bool to_active;
  } cases[] = {{"\x1b[2J", true}, {"\x1b[?2J", true}, {"\x1b[J", false}, {"\x1b[1J", false}};
  for (const auto& test : cases) {
    SCOPED_TRACE(escaped(test.input));
    IoStreamTerminal t(10, 2);
    // Four lines on two rows push 1 and 2 into the scrollback, which gives the viewport somewhere
    // to scroll to.
    t.feed("1\r\n2\r\n3\r\n4");
    // Moves the viewport off the active area; without this the cases that expect it to stay away
    // could not be told from those that bring it back.
    t.screen().scroll(terminal::scroll::Top{});
    t.feed(test.input);
    EXPECT_EQ(t.screen().pages.viewport == terminal::PageList::Viewport::active, test.to_active);
  }
}

// The edge cases of the CSI rows, by what they leave on the io stream's
// terminal.
TEST(IoHandler, CsiEdgeCases) {
  {
    IoStreamTerminal t;
    // Row 3 is 2 when counted from 0, and one step up gives 1.
    t.feed("\x1b[3;5H\x1b[0A");
    EXPECT_EQ(t.screen().cursor.y, 1) << "a count of 0 moves as 1";
  }
  {
    IoStreamTerminal t(20, 5);
    // Column 9 is index 8, one of the default stops at every eighth column, so CSI 2 W clears just
    // that one. CSI 5 W then clears the rest, and CSI ? 5 W puts the stops at 8 and 16 back.
    t.feed("\x1b[1;9H\x1b[2W");
    EXPECT_FALSE(t.terminal->tabstops.get(8));
    EXPECT_TRUE(t.terminal->tabstops.get(16));
    t.feed("\x1b[5W");
    EXPECT_FALSE(t.terminal->tabstops.get(16));
    t.feed("\x1b[?5W");
    EXPECT_TRUE(t.terminal->tabstops.get(8));
    EXPECT_TRUE(t.terminal->tabstops.get(16));
  }
  {
    IoStreamTerminal t(10, 2);
    t.feed("1\r\n2\r\n3\r\n4");
    // Stops the test if there is no scrollback, as erasing it would then prove nothing.
    ASSERT_GT(t.screen().pages.total_rows, 2u);
    t.feed("\x1b[3J");
    EXPECT_EQ(t.screen().pages.total_rows, 2u) << "the scrollback is gone";
    EXPECT_EQ(terminal::rowText(t.screen(), 0), U"3");
    // The cursor still stands behind the 4 in the second row, so the protected P lands in column 2
    // and the unprotected Q in column 3. The selective erase blanks the 4 and the Q and keeps the
    // P in its place, which reads as " P".
    t.feed("\x1b[1\"qP\x1b[0\"qQ\x1b[?2J");
    EXPECT_EQ(terminal::rowText(t.screen(), 1), U" P") << "only the protected cell stays";
  }
  {
    IoStreamTerminal t;
    // The unknown 9999 in the middle must not end the list: the cursor is hidden by the 25 that
    // comes after it.
    t.feed("\x1b[?1;9999;25l");
    EXPECT_FALSE(t.terminal->modes.get(terminal::Mode::cursor_visible));
    t.feed("\x1b[?1;9999;25h");
    EXPECT_TRUE(t.terminal->modes.get(terminal::Mode::cursor_keys));
    EXPECT_TRUE(t.terminal->modes.get(terminal::Mode::cursor_visible));
  }
  {
    IoStreamTerminal t;
    // Three sets of flags are pushed and one is popped, so 2 is on top again.
    t.feed("\x1b[>1u\x1b[>2u\x1b[>3u\x1b[<u");
    EXPECT_EQ(t.screen().kitty_keyboard.current(), 2);
    // A count of 0 pops nothing here, unlike the cursor movements, where 0 means 1.
    t.feed("\x1b[<0u");
    EXPECT_EQ(t.screen().kitty_keyboard.current(), 2);
    // More than was pushed: the stack runs empty and the flags fall back to 0, with no failure.
    t.feed("\x1b[<8u");
    EXPECT_EQ(t.screen().kitty_keyboard.current(), 0);
  }
  {
    IoStreamTerminal t;
    t.feed("\x1b[>4;2m");
    EXPECT_TRUE(t.terminal->flags.modify_other_keys_2);
    t.feed("\x1b[>4m");
    EXPECT_FALSE(t.terminal->flags.modify_other_keys_2);
    // Set once more first, because the line before has just cleared the flag and CSI > n would
    // have nothing to turn off.
    t.feed("\x1b[>4;2m\x1b[>n");
    EXPECT_FALSE(t.terminal->flags.modify_other_keys_2);
  }
  {
    IoStreamTerminal t;
    // One has too many parameters and the other an unknown value; neither may move the output away
    // from the main display.
    t.feed("\x1b[1;2$}\x1b[2$}");
    EXPECT_EQ(t.terminal->status_display, terminal::Terminal::StatusDisplay::main);
  }
}

}  // namespace
}  // namespace nimbrel::termio
