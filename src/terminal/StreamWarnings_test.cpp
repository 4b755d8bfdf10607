/*
 * Pins down, for the actions a stream can meet, both the verdict of checkStreamAction and the
 * exact text it logs. Most tests are tables: check runs one action under a fresh log capture and
 * returns verdict and lines as one Checked value, which is compared with the table row. CSI, ESC,
 * control and OSC actions are built directly or by the OSC parser; checkBytes adds a few byte
 * strings that pass through the VT parser first. The last two tests look at the log destinations,
 * with both on and with both off.
 */
#include "terminal/StreamWarnings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "terminal/osc/Parser.h"
#include "terminal/osc/TestParse.h"

namespace nimbrel::terminal {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Lines = std::vector<std::string>;

constexpr StreamVerdict dispatch = StreamVerdict::dispatch;
constexpr StreamVerdict drop = StreamVerdict::drop;

// Adds the "level(scope): " prefix that LogCapture::lines shows. There is no helper for the error
// level; the one row that expects it, CSI t without parameters, writes the prefix out.
std::string warning(std::string_view message) { return "warning(stream): " + std::string(message); }
std::string info(std::string_view message) { return "info(stream): " + std::string(message); }

// Verdict and lines are compared together, so a right verdict with a missing, extra or reworded
// line still fails. An empty list is a demand too: the action must log nothing.
struct Checked {
  StreamVerdict verdict;
  Lines lines;

  friend bool operator==(const Checked&, const Checked&) = default;
  // GoogleTest finds this by argument-dependent lookup and uses it in failure messages; without it
  // a mismatch would be shown as raw bytes.
  friend void PrintTo(const Checked& checked, std::ostream* out) {
    *out << (checked.verdict == dispatch ? "dispatch" : "drop") << ::testing::PrintToString(checked.lines);
  }
};

Checked check(const Parser::Action& action) {
  // Must exist before the check runs, to catch its lines. Since it is local, one action's lines do
  // not reach the next.
  testing::LogCapture captured;
  const StreamVerdict verdict = checkStreamAction(action);
  return {verdict, captured.lines()};
}

// One CSI sequence and what it should lead to. A private marker such as '?' or '>' is part of
// intermediates, in front of the others, as in "?$". Empty params means that none were sent, which
// is not the same as {0}: CSI g is refused without a parameter and accepted with 0.
struct CsiCase {
  std::string_view intermediates;
  std::vector<std::uint16_t> params;
  char final;
  StreamVerdict verdict;
  Lines lines;
};

// Builds the action without the VT parser, so the check sees the parameters just as the row lists
// them. The verdict and lines of the row are not read here; comparing them is left to the caller.
Checked checkCsi(const CsiCase& c) {
  return check(Parser::Action::csiDispatch({c.intermediates, c.params, {}, std::uint8_t(c.final)}));
}

TEST(StreamWarningsTest, CountAndPositionSequences) {
  // The logged sequence has a space on either side of the intermediates, so with none there are
  // two spaces between "[" and "{". Finals that share a function share its message: k reports as
  // cursor up, j as cursor left and ` as HPA, and with a stray intermediate the log names A, D and
  // G instead of the byte that was sent. E and F use the cursor down and cursor up wording but
  // keep their own letter. @ differs from the rest by printing the whole sequence when an
  // intermediate is not implemented.
  const CsiCase cases[] = {
      {"", {}, 'A', dispatch, {}},
      {"", {5}, 'A', dispatch, {}},
      {"", {1, 2}, 'H', dispatch, {}},
      {"", {1, 2}, 'B', drop, {warning("invalid cursor down command: ESC [  { 1, 2 } B")}},
      {">", {1}, 'A', drop, {warning("ignoring unimplemented CSI A with intermediates: >")}},
      {" ", {}, 'B', drop, {warning("ignoring unimplemented CSI B with intermediates:  ")}},
      {">", {1}, '@', drop, {warning("ignoring unimplemented CSI @: ESC [ > { 1 } @")}},
      {"", {1, 2}, '@', drop, {warning("invalid ICH command: ESC [  { 1, 2 } @")}},
      {"", {1, 2}, 'A', drop, {warning("invalid cursor up command: ESC [  { 1, 2 } A")}},
      {"", {1, 2}, 'k', drop, {warning("invalid cursor up command: ESC [  { 1, 2 } k")}},
      {"?", {}, 'k', drop, {warning("ignoring unimplemented CSI A with intermediates: ?")}},
      {"", {1, 2}, 'C', drop, {warning("invalid cursor right command: ESC [  { 1, 2 } C")}},
      {"?", {}, 'C', drop, {warning("ignoring unimplemented CSI C with intermediates: ?")}},
      {"", {1, 2}, 'D', drop, {warning("invalid cursor left command: ESC [  { 1, 2 } D")}},
      {"!", {}, 'j', drop, {warning("ignoring unimplemented CSI D with intermediates: !")}},
      {"", {1, 2}, 'j', drop, {warning("invalid cursor left command: ESC [  { 1, 2 } j")}},
      {"", {3, 4}, 'E', drop, {warning("invalid cursor down command: ESC [  { 3, 4 } E")}},
      {"?", {}, 'E', drop, {warning("ignoring unimplemented CSI E with intermediates: ?")}},
      {"", {3, 4}, 'F', drop, {warning("invalid cursor up command: ESC [  { 3, 4 } F")}},
      {"?", {}, 'F', drop, {warning("ignoring unimplemented CSI F with intermediates: ?")}},
      {"", {1, 2}, 'G', drop, {warning("invalid HPA command: ESC [  { 1, 2 } G")}},
      {"", {1, 2}, '`', drop, {warning("invalid HPA command: ESC [  { 1, 2 } `")}},
      {"?", {}, '`', drop, {warning("ignoring unimplemented CSI G with intermediates: ?")}},
      {"", {1, 2, 3}, 'H', drop, {warning("invalid CUP command: ESC [  { 1, 2, 3 } H")}},
      {"", {1, 2, 3}, 'f', drop, {warning("invalid CUP command: ESC [  { 1, 2, 3 } f")}},
      {"?", {}, 'f', drop, {warning("ignoring unimplemented CSI H with intermediates: ?")}},
      {"", {1, 2}, 'I', drop, {warning("invalid horizontal tab command: ESC [  { 1, 2 } I")}},
      {"", {1, 2}, 'L', drop, {warning("invalid IL command: ESC [  { 1, 2 } L")}},
      {"", {1, 2}, 'M', drop, {warning("invalid DL command: ESC [  { 1, 2 } M")}},
      {"", {1, 2}, 'P', drop, {warning("invalid delete characters command: ESC [  { 1, 2 } P")}},
      {"", {1, 2}, 'S', drop, {warning("invalid scroll up command: ESC [  { 1, 2 } S")}},
      {"", {1, 2}, 'T', drop, {warning("invalid scroll down command: ESC [  { 1, 2 } T")}},
      {"", {1, 2}, 'X', drop, {warning("invalid erase characters command: ESC [  { 1, 2 } X")}},
      {"", {1, 2}, 'Z', drop, {warning("invalid horizontal tab back command: ESC [  { 1, 2 } Z")}},
      {"?", {}, 'Z', drop, {warning("ignoring unimplemented CSI Z with intermediates: ?")}},
      {"", {1, 2}, 'a', drop, {warning("invalid HPR command: ESC [  { 1, 2 } a")}},
      {"", {1, 2}, 'b', drop, {warning("invalid print repeat command: ESC [  { 1, 2 } b")}},
      {"", {1, 2}, 'd', drop, {warning("invalid VPA command: ESC [  { 1, 2 } d")}},
      {"", {1, 2}, 'e', drop, {warning("invalid VPR command: ESC [  { 1, 2 } e")}},
      {"?", {}, 'e', drop, {warning("ignoring unimplemented CSI e with intermediates: ?")}},
  };
  // The suffix names intermediates and final only; rows that differ just in their parameters, such
  // as H with two and with three, are told apart by the lines printed with the failure.
  for (const CsiCase& c : cases) EXPECT_EQ(checkCsi(c), (Checked{c.verdict, c.lines})) << c.intermediates << c.final;
}

TEST(StreamWarningsTest, EraseTabsAndDeviceAttributes) {
  // Accepted values need not be a range: J takes 22 but neither 21 nor 23. W without parameters is
  // fine alone but refused after "?", where 5 has to be given. One stray intermediate on W counts
  // as invalid, two as unimplemented. For g the wording depends on the size of the value: 255 fits
  // in a byte and is an unknown mode, while 256 does not fit and is an invalid one. The
  // "@enumFromInt(2)" form is part of the expected text.
  const CsiCase cases[] = {
      {"", {3}, 'J', dispatch, {}},
      {"", {22}, 'J', dispatch, {}},
      {"?", {2}, 'J', dispatch, {}},
      {"", {4}, 'J', drop, {warning("invalid erase display command: ESC [  { 4 } J")}},
      {"", {21}, 'J', drop, {warning("invalid erase display command: ESC [  { 21 } J")}},
      {"", {23}, 'J', drop, {warning("invalid erase display command: ESC [  { 23 } J")}},
      {"", {0, 1}, 'J', drop, {warning("invalid erase display command: ESC [  { 0, 1 } J")}},
      {">", {}, 'J', drop, {warning("invalid erase display command: ESC [ > {  } J")}},
      {"?", {2}, 'K', dispatch, {}},
      {"", {3}, 'K', drop, {warning("invalid erase line command: ESC [  { 3 } K")}},
      {"", {0, 1}, 'K', drop, {warning("invalid erase line command: ESC [  { 0, 1 } K")}},
      {"$", {}, 'K', drop, {warning("invalid erase line command: ESC [ $ {  } K")}},
      {"", {}, 'W', dispatch, {}},
      {"", {2}, 'W', dispatch, {}},
      {"", {5}, 'W', dispatch, {}},
      {"?", {5}, 'W', dispatch, {}},
      {"", {3}, 'W', drop, {warning("invalid cursor tabulation control: ESC [  { 3 } W")}},
      {"", {0, 0}, 'W', drop, {warning("invalid cursor tabulation control: ESC [  { 0, 0 } W")}},
      {"?", {4}, 'W', drop, {warning("invalid cursor tabulation control: ESC [ ? { 4 } W")}},
      {"?", {}, 'W', drop, {warning("invalid cursor tabulation control: ESC [ ? {  } W")}},
      {"$", {5}, 'W', drop, {warning("invalid cursor tabulation control: ESC [ $ { 5 } W")}},
      {"?$", {5}, 'W', drop, {warning("ignoring unimplemented CSI W with intermediates: ?$")}},
      {"", {}, 'c', dispatch, {}},
      {">", {1, 2}, 'c', dispatch, {}},
      {"=", {}, 'c', dispatch, {}},
      {"?", {}, 'c', drop, {warning("invalid device attributes command: ESC [ ? {  } c")}},
      {">=", {}, 'c', drop, {warning("invalid device attributes command: ESC [ >= {  } c")}},
      {"", {0}, 'g', dispatch, {}},
      {"", {3}, 'g', dispatch, {}},
      {"", {}, 'g', drop, {warning("invalid tab clear command: ESC [  {  } g")}},
      {"", {0, 3}, 'g', drop, {warning("invalid tab clear command: ESC [  { 0, 3 } g")}},
      {"", {300}, 'g', drop, {warning("invalid tab clear mode: 300")}},
      {"", {256}, 'g', drop, {warning("invalid tab clear mode: 256")}},
      {"", {2}, 'g', drop, {warning("unknown tab clear mode: @enumFromInt(2)")}},
      {"", {255}, 'g', drop, {warning("unknown tab clear mode: @enumFromInt(255)")}},
      {"?", {3}, 'g', drop, {warning("ignoring unimplemented CSI g with intermediates: ?")}},
  };
  for (const CsiCase& c : cases) EXPECT_EQ(checkCsi(c), (Checked{c.verdict, c.lines})) << c.intermediates << c.final;
}

// An unknown mode does not refuse the sequence, because the other modes in it must still take
// effect. Dispatch therefore does not promise that the stream knows every parameter.
TEST(StreamWarningsTest, ModesAreCheckedOneParameterAtATime) {
  // One line is logged per unknown mode, in the order sent: {9998, 25, 9999} gives two lines and
  // 25 passes silently between them. The "?" selects which set a number is looked up in, so 2 is
  // unknown with it and 1049 without it. Wrong intermediates, on the other hand, drop the whole
  // sequence with a single line, and that line says "set mode" for l as well as for h. Restore and
  // save have their own wording.
  const CsiCase cases[] = {
      {"?", {2004}, 'h', dispatch, {}},
      {"", {4}, 'h', dispatch, {}},  // ANSI insert
      {"?", {}, 'l', dispatch, {}},
      {"?", {2004, 9999}, 'h', dispatch, {warning("unimplemented mode: 9999")}},
      {"?",
       {9998, 25, 9999},
       'l',
       dispatch,
       {warning("unimplemented mode: 9998"), warning("unimplemented mode: 9999")}},
      {"?", {2}, 'h', dispatch, {warning("unimplemented mode: 2")}},       // ANSI only
      {"", {1049}, 'h', dispatch, {warning("unimplemented mode: 1049")}},  // DEC only
      {">", {1}, 'h', drop, {warning("invalid set mode command: ESC [ > { 1 } h")}},
      {"?$", {1}, 'l', drop, {warning("invalid set mode command: ESC [ ?$ { 1 } l")}},
      {"?", {1049, 9999}, 'r', dispatch, {warning("unimplemented restore mode: 9999")}},
      {"?", {4, 20}, 'r', dispatch, {warning("unimplemented restore mode: 20")}},  // 20 is ANSI
      {"?", {1049, 9999}, 's', dispatch, {warning("unimplemented save mode: 9999")}},
  };
  for (const CsiCase& c : cases) EXPECT_EQ(checkCsi(c), (Checked{c.verdict, c.lines})) << c.intermediates << c.final;
}

TEST(StreamWarningsTest, KeysReportsAndStyles) {
  // Here the intermediates decide what a final means. For q, a space sets the cursor style, a
  // quote sets protected mode and ">" is accepted as a third form, while q alone is not
  // implemented. Some messages give the intermediate as a decimal character code: '<' on m is 60
  // and '=' on n is 61. A status report has no default, so n without a parameter is refused, and
  // DECRQM takes exactly one mode. In the line for two cursor styles, the intermediate is itself a
  // space, which makes three in a row after "[".
  const CsiCase cases[] = {
      {"", {38, 2, 1, 2, 3}, 'm', dispatch, {}},
      {">", {}, 'm', dispatch, {}},
      {">", {4, 2}, 'm', dispatch, {}},
      {">", {3}, 'm', drop, {warning("invalid setModifyKeyFormat: ESC [ > { 3 } m")}},
      {">", {5}, 'm', drop, {warning("invalid setModifyKeyFormat: ESC [ > { 5 } m")}},
      {">", {1, 2, 3}, 'm', drop, {warning("invalid setModifyKeyFormat: ESC [ > { 1, 2, 3 } m")}},
      {"<", {5}, 'm', drop, {warning("unknown CSI m with intermediate: 60")}},
      {"?$", {}, 'm', drop, {warning("ignoring unimplemented CSI m with intermediates: ?$")}},
      {"", {5}, 'n', dispatch, {}},
      {"", {6}, 'n', dispatch, {}},
      {"?", {996}, 'n', dispatch, {}},
      {">", {1, 2}, 'n', dispatch, {}},
      {"", {7}, 'n', drop, {warning("invalid device status report command: ESC [  { 7 } n")}},
      {"", {}, 'n', drop, {warning("invalid device status report command: ESC [  {  } n")}},
      {"", {5, 6}, 'n', drop, {warning("invalid device status report command: ESC [  { 5, 6 } n")}},
      {"?", {6}, 'n', drop, {warning("invalid device status report command: ESC [ ? { 6 } n")}},
      {"??", {996}, 'n', drop, {warning("invalid device status report command: ESC [ ?? { 996 } n")}},
      {"?", {996, 1}, 'n', drop, {warning("invalid device status report command: ESC [ ? { 996, 1 } n")}},
      {"=", {}, 'n', drop, {warning("unknown CSI n with intermediate: 61")}},
      {"$!", {}, 'n', drop, {warning("ignoring unimplemented CSI n with intermediates: $!")}},
      {"?$", {2004}, 'p', dispatch, {}},
      {"$", {}, 'p', drop, {warning("ignoring unimplemented CSI p with intermediates: $")}},
      {"", {}, 'p', drop, {warning("ignoring unimplemented CSI p with intermediates: ")}},
      {"?$", {}, 'p', drop, {warning("invalid DECRQM command: ESC [ ?$ {  } p")}},
      {"?$", {1, 2}, 'p', drop, {warning("invalid DECRQM command: ESC [ ?$ { 1, 2 } p")}},
      {" ", {}, 'q', dispatch, {}},
      {" ", {6}, 'q', dispatch, {}},
      {" ", {7}, 'q', drop, {warning("invalid cursor style value: 7")}},
      {" ", {1, 2}, 'q', drop, {warning("invalid set cursor style command: ESC [   { 1, 2 } q")}},
      {"\"", {2}, 'q', dispatch, {}},
      {"\"", {3}, 'q', drop, {warning("invalid set protected mode command: ESC [ \" { 3 } q")}},
      {"\"", {1, 2}, 'q', drop, {warning("invalid set protected mode command: ESC [ \" { 1, 2 } q")}},
      {">", {}, 'q', dispatch, {}},
      {"", {}, 'q', drop, {warning("ignoring unimplemented CSI q with intermediates: ")}},
      {"$", {}, 'q', drop, {warning("ignoring unimplemented CSI q with intermediates: $")}},
      {" $", {}, 'q', drop, {warning("ignoring unimplemented CSI q with intermediates:  $")}},
  };
  for (const CsiCase& c : cases) EXPECT_EQ(checkCsi(c), (Checked{c.verdict, c.lines})) << c.intermediates << c.final;
}

TEST(StreamWarningsTest, MarginsWindowsKeyboardAndStatus) {
  // The size reports of t take one parameter, and a second is refused even when it is 0. Title
  // stack requests, 22 and 23, are dropped without a line when they are well formed: two or three
  // parameters, the second 0 or 2. {22}, {23, 1} and {22, 0, 0, 0} break that form and are logged.
  // The keyboard flags of u fill five bits, so 31 passes and 40, which needs a sixth, is refused.
  // For "=" the second parameter may be 3, but 0 and 4 are refused.
  const CsiCase cases[] = {
      {"", {1, 2}, 'r', dispatch, {}},
      {"", {1, 2, 3}, 'r', drop, {warning("invalid DECSTBM command: ESC [  { 1, 2, 3 } r")}},
      {">", {1}, 'r', drop, {warning("unknown CSI r with intermediate: ESC [ > { 1 } r")}},
      {"?$", {}, 'r', drop, {warning("ignoring unimplemented CSI r with intermediates: ESC [ ?$ {  } r")}},
      {"", {}, 's', dispatch, {}},
      {"", {1, 2, 3}, 's', drop, {warning("invalid DECSLRM command: ESC [  { 1, 2, 3 } s")}},
      {">", {1}, 's', dispatch, {}},
      {">", {2}, 's', drop, {warning("invalid XTSHIFTESCAPE command: ESC [ > { 2 } s")}},
      {">", {0, 1}, 's', drop, {warning("invalid XTSHIFTESCAPE command: ESC [ > { 0, 1 } s")}},
      {"=", {}, 's', drop, {warning("unknown CSI s with intermediate: ESC [ = {  } s")}},
      {"?$", {}, 's', drop, {warning("ignoring unimplemented CSI s with intermediates: ESC [ ?$ {  } s")}},
      {"", {14}, 't', dispatch, {}},
      {"", {21}, 't', dispatch, {}},
      {"", {14, 2}, 't', drop, {warning("ignoring CSI 14 t with extra parameters: ESC [  { 14, 2 } t")}},
      {"", {16, 0}, 't', drop, {warning("ignoring CSI 16 t with extra parameters: ESC [  { 16, 0 } t")}},
      {"", {18, 0}, 't', drop, {warning("ignoring CSI 18 t with extra parameters: ESC [  { 18, 0 } t")}},
      {"", {21, 0}, 't', drop, {warning("ignoring CSI 21 t with extra parameters: ESC [  { 21, 0 } t")}},
      {"", {22, 0}, 't', drop, {}},  // the title stack is not kept
      {"", {23, 2}, 't', drop, {}},
      {"", {22, 0, 1}, 't', drop, {}},
      {"", {22}, 't', drop, {warning("ignoring CSI 22/23 t with extra parameters: ESC [  { 22 } t")}},
      {"", {23, 1}, 't', drop, {warning("ignoring CSI 22/23 t with extra parameters: ESC [  { 23, 1 } t")}},
      {"", {22, 0, 0, 0}, 't', drop, {warning("ignoring CSI 22/23 t with extra parameters: ESC [  { 22, 0, 0, 0 } t")}},
      {"", {}, 't', drop, {"error(stream): ignoring CSI t with no parameters: ESC [  {  } t"}},
      {"", {8, 24, 80}, 't', drop, {warning("ignoring CSI t with unimplemented parameter: ESC [  { 8, 24, 80 } t")}},
      {">", {14}, 't', drop, {warning("ignoring unimplemented CSI t with intermediates: ESC [ > { 14 } t")}},
      {"", {}, 'u', dispatch, {}},
      {"?", {}, 'u', dispatch, {}},
      {"<", {9}, 'u', dispatch, {}},
      {">", {31}, 'u', dispatch, {}},
      {">", {40, 1}, 'u', dispatch, {}},  // several parameters push 0
      {">", {40}, 'u', drop, {warning("invalid pushKittyKeyboard command: ESC [ > { 40 } u")}},
      {"=", {}, 'u', dispatch, {}},
      {"=", {31, 3}, 'u', dispatch, {}},
      {"=", {40}, 'u', drop, {warning("invalid setKittyKeyboard command: ESC [ = { 40 } u")}},
      {"=", {5, 4}, 'u', drop, {warning("invalid setKittyKeyboard command: ESC [ = { 5, 4 } u")}},
      {"=", {5, 0}, 'u', drop, {warning("invalid setKittyKeyboard command: ESC [ = { 5, 0 } u")}},
      {"$", {}, 'u', drop, {warning("unknown CSI u with intermediate: ESC [ $ {  } u")}},
      {"?$", {}, 'u', drop, {warning("ignoring unimplemented CSI u: ESC [ ?$ {  } u")}},
      {"$", {0}, '}', dispatch, {}},
      {"$", {1}, '}', dispatch, {}},
      {"$", {2}, '}', drop, {warning("unimplemented CSI callback: ESC [ $ { 2 } }")}},
      {"$", {}, '}', drop, {warning("unimplemented CSI callback: ESC [ $ {  } }")}},
      {"", {0}, '}', drop, {warning("unimplemented CSI callback: ESC [  { 0 } }")}},
  };
  for (const CsiCase& c : cases) EXPECT_EQ(checkCsi(c), (Checked{c.verdict, c.lines})) << c.intermediates << c.final;
}

TEST(StreamWarningsTest, UnimplementedFinals) {
  // Each of these finals is refused even in its plainest form, with one parameter and no
  // intermediates. '}' is not in the string, as it is known when it follows "$".
  for (const char final : std::string_view("NOQRUVY[\\]^_iovwxyz{|~")) {
    // Doubled braces are fmt's escape for single ones: for N the text is "unimplemented CSI
    // action: ESC [  { 5 } N".
    const std::string expected = fmt::format("unimplemented CSI action: ESC [  {{ 5 }} {}", final);
    // The drop and the empty list inside checkCsi's argument only fill the struct; the expected
    // values are those in Checked.
    EXPECT_EQ(checkCsi({"", {5}, final, drop, {}}), (Checked{drop, {warning(expected)}})) << final;
  }
}

// As CsiCase, but an ESC sequence has no parameters.
struct EscCase {
  std::string_view intermediates;
  char final;
  StreamVerdict verdict;
  Lines lines;
};

TEST(StreamWarningsTest, EscSequences) {
  // The rows with "#" show that a known final is refused when an intermediate is added, each with
  // its own wording. Two finals still pass with it: 8, where "#8" is a sequence of its own, and
  // the backslash. The charset finals work the other way round and need exactly one intermediate
  // from a known set, so B alone, "-B" and "()A" are refused. Their message lists the
  // intermediates as decimal codes: '-' is 45, and "()" is 40, 41. With no intermediates, two
  // spaces stand between "ESC" and the final.
  const EscCase cases[] = {
      {"", 'c', dispatch, {}},
      {"", 'D', dispatch, {}},
      {"(", 'B', dispatch, {}},
      {"+", '0', dispatch, {}},
      {")", 'A', dispatch, {}},
      {"", '8', dispatch, {}},
      {"#", '8', dispatch, {}},
      {"", '\\', dispatch, {}},
      {"#", '\\', dispatch, {}},
      {"", 'B', drop, {warning("invalid charset intermediate: {  }")}},
      {"-", 'B', drop, {warning("invalid charset intermediate: { 45 }")}},
      {"()", 'A', drop, {warning("invalid charset intermediate: { 40, 41 }")}},
      {"#", '7', drop, {warning("invalid command: ESC # 7")}},
      {"(", '8', drop, {warning("unimplemented ESC action: ESC ( 8")}},
      {"#", '=', drop, {warning("unimplemented setMode: ESC # =")}},
      {"#", '>', drop, {warning("unimplemented setMode: ESC # >")}},
      {"#", 'D', drop, {warning("invalid index command: ESC # D")}},
      {"#", 'E', drop, {warning("invalid next line command: ESC # E")}},
      {"#", 'H', drop, {warning("invalid tab set command: ESC # H")}},
      {"#", 'M', drop, {warning("invalid reverse index command: ESC # M")}},
      {"#", 'N', drop, {warning("invalid single shift 2 command: ESC # N")}},
      {"#", 'O', drop, {warning("invalid single shift 3 command: ESC # O")}},
      {"#", 'V', drop, {warning("unimplemented ESC callback: ESC # V")}},
      {"#", 'W', drop, {warning("unimplemented ESC callback: ESC # W")}},
      {"#", 'Z', drop, {warning("unimplemented ESC callback: ESC # Z")}},
      {"#", 'c', drop, {warning("invalid full reset command: ESC # c")}},
      {"#", 'n', drop, {warning("invalid locking shift 2 command: ESC # n")}},
      {"#", 'o', drop, {warning("invalid locking shift 3 command: ESC # o")}},
      {"#", '~', drop, {warning("invalid locking shift 1 right command: ESC # ~")}},
      {"#", '}', drop, {warning("invalid locking shift 2 right command: ESC # }")}},
      {"#", '|', drop, {warning("invalid locking shift 3 right command: ESC # |")}},
      {"", 'Q', drop, {warning("unimplemented ESC action: ESC  Q")}},
      {"", 'P', drop, {warning("unimplemented ESC action: ESC  P")}},
  };
  for (const EscCase& c : cases) {
    const Parser::Action action = Parser::Action::escDispatch({c.intermediates, std::uint8_t(c.final)});
    EXPECT_EQ(check(action), (Checked{c.verdict, c.lines})) << c.intermediates << c.final;
  }
}

TEST(StreamWarningsTest, Controls) {
  // 0x0F and 0x10 are the two sides of the limit for C0. Codes are logged in lower-case hex
  // without padding, hence 0x3 and 0x1f. A C1 control always logs its ESC form, even when it is
  // then carried out. 0x81 becomes ESC A, since 0x81 - 0x40 is 0x41; A is a charset final and has
  // no intermediate here, so a second line gives the refusal. 0x90 becomes ESC P in the same way
  // and is refused as unimplemented.
  const struct {
    std::uint8_t byte;
    StreamVerdict verdict;
    Lines lines;
  } cases[] = {
      {0x00, dispatch, {}},
      {0x02, dispatch, {}},
      {0x05, dispatch, {}},
      {0x07, dispatch, {}},
      {0x0F, dispatch, {}},
      {0x03, drop, {warning("invalid C0 character, ignoring: 0x3")}},
      {0x04, drop, {warning("invalid C0 character, ignoring: 0x4")}},
      {0x06, drop, {warning("invalid C0 character, ignoring: 0x6")}},
      {0x10, drop, {warning("invalid C0 character, ignoring: 0x10")}},
      {0x18, drop, {warning("invalid C0 character, ignoring: 0x18")}},
      {0x1F, drop, {warning("invalid C0 character, ignoring: 0x1f")}},
      {0x84, dispatch, {info("executing C1 0x84 as ESC D")}},
      {0x9C, dispatch, {info("executing C1 0x9c as ESC \\")}},
      {0x81, drop, {info("executing C1 0x81 as ESC A"), warning("invalid charset intermediate: {  }")}},
      {0x90, drop, {info("executing C1 0x90 as ESC P"), warning("unimplemented ESC action: ESC  P")}},
  };
  for (const auto& c : cases) {
    // The cast makes the suffix a number; a uint8_t would be streamed as a character, here mostly
    // an unprintable one.
    EXPECT_EQ(check(Parser::Action::execute(c.byte)), (Checked{c.verdict, c.lines})) << unsigned(c.byte);
  }
}

TEST(StreamWarningsTest, OscCommands) {
  // Shared by all the bodies below, so each command is checked before the next body is parsed.
  osc::Parser parser;
  // The bad titles fail in different ways: 0xFF cannot occur in UTF-8, and a final 0xC3 lacks the
  // byte that should follow, which shows only at the end of the string. An empty title is valid.
  // Shape names are matched with case, so "Default" is unknown, while "left_ptr" is accepted next
  // to "pointer". The file URL stands for the commands that have no check of their own.
  const struct {
    std::string_view body;
    StreamVerdict verdict;
    Lines lines;
  } cases[] = {
      {"2;caf\xc3\xa9", dispatch, {}},
      {"0;", dispatch, {}},
      {"2;\xff", drop, {warning("change title request: invalid utf-8, ignoring request")}},
      {"2;caf\xc3", drop, {warning("change title request: invalid utf-8, ignoring request")}},
      {"2;\xc0\xaf", drop, {warning("change title request: invalid utf-8, ignoring request")}},      // overlong
      {"2;\xed\xa0\x80", drop, {warning("change title request: invalid utf-8, ignoring request")}},  // surrogate
      {"1;my icon", drop, {info("OSC 1 (change icon) received and ignored icon=my icon")}},
      {"22;pointer", dispatch, {}},
      {"22;left_ptr", dispatch, {}},
      {"22;Default", drop, {warning("unknown cursor shape: Default")}},
      {"7;file:///tmp", dispatch, {}},
  };
  for (const auto& c : cases) {
    const osc::Command* command = osc::parseString(parser, c.body);
    // Has to stop the test, since checkStreamAction dereferences the command without looking for
    // null.
    ASSERT_NE(command, nullptr) << c.body;
    EXPECT_EQ(check(Parser::Action::oscDispatch(command)), (Checked{c.verdict, c.lines})) << c.body;
  }
  // Built by hand, as no body in the table produces it. A stream that does meet one drops it with
  // a log line.
  const osc::Command invalid = osc::Invalid{};
  EXPECT_EQ(check(Parser::Action::oscDispatch(&invalid)),
            (Checked{drop, {warning("invalid OSC, should never happen")}}));
}

TEST(StreamWarningsTest, OtherActionsPass) {
  // What these actions carry is not examined, so a DCS hook without parameters passes like any
  // other, and nothing is logged.
  const Parser::Action actions[] = {
      Parser::Action::print(U'x'), Parser::Action::dcsHook({"", {}, 'q'}),
      Parser::Action::dcsPut('a'), Parser::Action::dcsUnhook(),
      Parser::Action::apcStart(),  Parser::Action::apcPut('G'),
      Parser::Action::apcEnd(),
  };
  for (const auto& action : actions) EXPECT_EQ(check(action), (Checked{dispatch, {}}));
}

// Bytes through the VT parser, every action checked as a stream checks it.
Checked checkBytes(std::string_view bytes) {
  testing::LogCapture captured;
  Parser parser;
  osc::Parser osc;
  // Holds the verdict of the latest action only. An earlier refusal shows in the lines and not
  // here, and bytes that complete no action leave it at dispatch.
  StreamVerdict last = dispatch;
  for (const char byte : bytes) {
    for (const auto& action : parser.next(std::uint8_t(byte), osc)) {
      // One byte can yield several actions, and the slots it does not use are empty.
      if (action) last = checkStreamAction(*action);
    }
  }
  return {last, captured.lines()};
}

TEST(StreamWarningsTest, ParsedSequences) {
  EXPECT_EQ(checkBytes("\x1b[1;2B"), (Checked{drop, {warning("invalid cursor down command: ESC [  { 1, 2 } B")}}));
  // 0x18 and, in the next line, 0x84 arrive inside an unfinished CSI sequence. The parser hands
  // them on as controls to execute, so they are checked and logged like controls met in text.
  EXPECT_EQ(checkBytes("\x1b[\x18"), (Checked{drop, {warning("invalid C0 character, ignoring: 0x18")}}));
  EXPECT_EQ(checkBytes("\x1b[\x84"), (Checked{dispatch, {info("executing C1 0x84 as ESC D")}}));
  EXPECT_EQ(checkBytes("\x1b#c"), (Checked{drop, {warning("invalid full reset command: ESC # c")}}));
  // Two actions come out of these bytes: the ESC that ends the string delivers the icon command,
  // which is dropped, and the backslash then completes ESC \, which is accepted. The verdict is
  // that of the second.
  EXPECT_EQ(checkBytes("\x1b]1;icon\x1b\\"),
            (Checked{dispatch, {info("OSC 1 (change icon) received and ignored icon=icon")}}));  // then ESC \ passes
}

TEST(StreamWarningsTest, BothDestinations) {
  // By default the capture takes both destinations, the stderr lines and the journal.
  testing::LogCapture captured;
  EXPECT_EQ(checkStreamAction(Parser::Action::execute(0x03)), drop);
  EXPECT_EQ(checkStreamAction(Parser::Action::execute(0x84)), dispatch);
  EXPECT_THAT(captured.lines(), ElementsAre("warning(stream): invalid C0 character, ignoring: 0x3",
                                            "info(stream): executing C1 0x84 as ESC D"));
  // The journal words a line differently: the level is a separate field and the text starts with
  // "stream: ". It also receives a warning as LogType::error, while info stays info. ElementsAre
  // checks order and count, so a line written twice would fail.
  EXPECT_THAT(
      captured.journal(),
      ElementsAre(
          testing::JournalEntry{platform::LogType::error, "stream", "stream: invalid C0 character, ignoring: 0x3"},
          testing::JournalEntry{platform::LogType::info, "stream", "stream: executing C1 0x84 as ESC D"}));
}

TEST(StreamWarningsTest, RefusesAlikeWithLoggingOff) {
  // With both destinations off nothing is written, yet the verdicts must be the ones given with
  // logging on. A check that decided inside its logging code would fail here.
  testing::LogCapture captured({.stderr_ = false, .journal = false});
  EXPECT_EQ(checkStreamAction(Parser::Action::execute(0x03)), drop);
  EXPECT_EQ(checkStreamAction(Parser::Action::escDispatch({"#", 'c'})), drop);
  EXPECT_THAT(captured.lines(), IsEmpty());
  EXPECT_THAT(captured.journal(), IsEmpty());
}

}  // namespace
}  // namespace nimbrel::terminal
