/*
 * Feeds byte strings to the parser and compares the resulting actions, written as text events,
 * with the expected list. One table of cases is used three ways: read whole, cut in two at
 * different places, and read in CSI runs against byte-by-byte steps. A generator then builds
 * random sequences together with their expected events. The remaining tests look at what the event
 * lists do not show: log lines, the slot an action is returned in, the parser's own state after
 * enterEscape and the debug text of actions.
 */
#include "terminal/Parser.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "terminal/TestFeed.h"

namespace nimbrel::terminal {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Events = std::vector<std::string>;

std::string repeated(std::string_view piece, int times, std::string_view separator = "") {
  std::string out;
  for (int i = 0; i < times; ++i) {
    if (i > 0) out += separator;
    out += piece;
  }
  return out;
}

// "1;2;...;n"
std::string counting(int n) {
  // n numbers have n - 1 separators. counting(24) stores 23 parameters and leaves the last
  // pending, which still fits; counting(25) fills the 24 places with separators alone, so the
  // sequence is dropped.
  std::string out;
  for (int i = 1; i <= n; ++i) out += (i > 1 ? ";" : "") + std::to_string(i);
  return out;
}

// The events of a sequence read kind, intermediates, parameters and final byte: "csi:?|1049|h" has
// the private marker among the intermediates. Neighbouring printed or payload bytes share one
// event, and an OSC event ends with the byte that closed the string, in hex.
struct Case {
  const char* what;
  std::string input;
  Events expected;
};

// Near-identical cases can differ by state. CAN right after "[" is still in csi_entry, where the
// table executes it; after a digit the parser is in csi_param, whose shortcut returns to ground
// without an action. Likewise 0x1C executes in csi_entry and does nothing in csi_param.
const std::vector<Case>& sequenceCases() {
  // Some inputs are split into adjacent literals because a hex escape takes in all the hex digits
  // after it: "\x1b" "7" is ESC and then 7, while in one literal the 7 would join the escape. A
  // zero byte would end an input early, since the strings are made from C strings.
  static const std::vector<Case> cases = {
      {"SGR", "\x1b[31m", {"csi:|31|m"}},
      {"colon sub-parameters on m", "\x1b[38:2:255:0:0m", {"csi:|38:2:255:0:0|m"}},
      {"empty sub-parameter", "\x1b[38:2::1:2:3m", {"csi:|38:2:0:1:2:3|m"}},
      {"colon on another final is dropped", "\x1b[1:2H", {}},
      {"mixed separators on another final", "\x1b[1;2:3H", {}},
      {"leading empty parameter is 0", "\x1b[;5H", {"csi:|0;5|H"}},
      {"trailing empty parameter is not stored", "\x1b[5;H", {"csi:|5|H"}},
      {"parameter above 65535", "\x1b[99999A", {"csi:|65535|A"}},
      {"256 digits still make a parameter", "\x1b[" + repeated("0", 256) + "1m", {"csi:|1|m"}},
      {"24 parameters", "\x1b[" + counting(24) + "m", {"csi:|" + counting(24) + "|m"}},
      {"25 parameters", "\x1b[" + counting(25) + "m", {}},
      {"24 parameters and a trailing separator", "\x1b[" + counting(24) + ";m", {}},
      {"private marker", "\x1b[?1049h", {"csi:?|1049|h"}},
      {"intermediate after parameters", "\x1b[2 q", {"csi: |2|q"}},
      {"five intermediates keep the first four", "\x1b[ !\"#$p", {"csi: !\"#||p"}},
      {"colon right after CSI ignores the sequence", "\x1b[:5Hx", {"print:x"}},
      {"private marker after a parameter ignores it", "\x1b[1?hx", {"print:x"}},
      {"C0 inside parameters runs at once", "\x1b[1;2\x08H", {"exec:08", "csi:|1;2|H"}},
      {"0x10-0x1F inside parameters do nothing", "\x1b[1;2\x1c\x11H", {"csi:|1;2|H"}},
      {"C0 right after CSI executes", "\x1b[\x1c\x11H", {"exec:1c", "exec:11", "csi:||H"}},
      {"DEL inside a CSI", "\x1b[\x7f" "1\x7fm", {"csi:|1|m"}},
      {"CAN inside parameters abandons silently", "\x1b[3\x18m", {"print:m"}},
      {"SUB inside parameters abandons silently", "\x1b[3\x1am", {"print:m"}},
      {"CAN right after CSI executes", "\x1b[\x18m", {"exec:18", "print:m"}},
      {"SUB in an escape sequence executes", "\x1b(\x1a" "B", {"exec:1a", "print:B"}},
      {"ESC restarts a sequence", "\x1b[1\x1b[2m", {"csi:|2|m"}},
      {"ESC with intermediate", "\x1b(B", {"esc:(|B"}},
      {"ESC with a digit final", "\x1b" "7", {"esc:|7"}},
      {"ESC backslash alone", "\x1b\\", {"esc:|\\"}},
      {"five ESC intermediates", "\x1b !\"#$B", {"esc: !\"#|B"}},
      {"C0 in an escape sequence", "\x1b(\x0a" "B", {"exec:0a", "esc:(|B"}},
      {"C1 CSI", "\x9b" "2J", {"csi:|2|J"}},
      {"C1 CSI inside parameters starts a new CSI", "\x1b[1\x9b" "2J", {"csi:|2|J"}},
      {"C1 control inside a CSI", "\x1b[1\x85m", {"exec:85", "print:m"}},
      {"C1 ST in ground", "\x9cx", {"print:x"}},
      {"byte 0xA0 and above inside a CSI is dropped", "\x1b[1\xa0\xff" "2m", {"csi:|12|m"}},
      {"OSC ended by BEL", "\x1b]0;title\x07", {"osc:0;title|07"}},
      {"OSC ended by ESC backslash", "\x1b]0;title\x1b\\", {"osc:0;title|1b", "esc:|\\"}},
      {"OSC ended by CAN", "\x1b]0;title\x18", {"osc:0;title|18", "exec:18"}},
      {"OSC ended by SUB", "\x1b]0;t\x1ax", {"osc:0;t|1a", "exec:1a", "print:x"}},
      {"OSC ignores other C0", "\x1b]2;\x0ct\x01\x07", {"osc:2;t|07"}},
      {"OSC keeps 8-bit bytes, ST and C1 included", "\x1b]2;\xc3\xa9\x9c\x85\x9b\x07", {"osc:2;\xc3\xa9\x9c\x85\x9b|07"}},
      {"C1 OSC", "\x9d" "1;x\x07", {"osc:1;x|07"}},
      {"each OSC starts empty", "\x1b]0;a\x07\x1b]0;b\x07", {"osc:0;a|07", "osc:0;b|07"}},
      {"DCS", "\x1bP1$qm\x1b\\", {"dcs_hook:$|1|q", "dcs_put:m", "dcs_unhook", "esc:|\\"}},
      {"DCS with private marker and parameters", "\x1bP>1;2|ab\x1b\\", {"dcs_hook:>|1;2||", "dcs_put:ab", "dcs_unhook",
                                                                     "esc:|\\"}},
      {"DCS passes C0 and DEL is ignored", "\x1bPqa\x07\x0a\x7f" "b\x1b\\",
       {"dcs_hook:||q", "dcs_put:a\\x07\\x0ab", "dcs_unhook", "esc:|\\"}},
      {"DCS keeps UTF-8 bytes", "\x1bPqa\xc3\xa9\xe4\xb8\xad" "b\x1b\\",
       {"dcs_hook:||q", "dcs_put:a\\xc3\\xa9\\xe4\\xb8\\xadb", "dcs_unhook", "esc:|\\"}},
      {"DCS keeps C1 bytes, ST included", "\x1bPqa\x85\x90\x9b\x9c\x9d\x9f" "b\x1b\\",
       {"dcs_hook:||q", "dcs_put:a\\x85\\x90\\x9b\\x9c\\x9d\\x9fb", "dcs_unhook", "esc:|\\"}},
      {"CAN ends a DCS", "\x1bPqa\x18", {"dcs_hook:||q", "dcs_put:a", "dcs_unhook", "exec:18"}},
      {"ESC not followed by a backslash is DCS payload", "\x1bPqa\x1b[1mb\x1b\x1b\\",
       {"dcs_hook:||q", "dcs_put:a\\x1b[1mb\\x1b", "dcs_unhook", "esc:|\\"}},
      {"ESC then CAN in a DCS", "\x1bPqa\x1b\x18x", {"dcs_hook:||q", "dcs_put:a\\x1b", "dcs_unhook", "exec:18",
                                                      "print:x"}},
      {"DCS with 24 parameters hooks", "\x1bP" + counting(24) + "q\x1b\\", {"dcs_hook:|" + counting(24) + "|q",
                                                                            "dcs_unhook", "esc:|\\"}},
      {"DCS with 25 parameters does not hook", "\x1bP" + counting(25) + "qa\x1b\\", {"dcs_put:a", "dcs_unhook",
                                                                                   "esc:|\\"}},
      {"256 digits in a DCS parameter", "\x1bP" + repeated("0", 256) + "q\x1b\\", {"dcs_hook:|0|q", "dcs_unhook",
                                                                                 "esc:|\\"}},
      {"colon in a DCS ignores it", "\x1bP1:2qab\x1b\\x", {"esc:|\\", "print:x"}},
      {"C1 ST ends a DCS that is still in its header", "\x1bP1;2\x9cx", {"print:x"}},
      {"C1 DCS", "\x90q\x1b\\", {"dcs_hook:||q", "dcs_unhook", "esc:|\\"}},
      {"APC", "\x1b_Gi=1;AAAA\x1b\\", {"apc_start", "apc_put:Gi=1;AAAA", "apc_end", "esc:|\\"}},
      {"SOS reads as APC", "\x1bXhi\x1b\\", {"apc_start", "apc_put:hi", "apc_end", "esc:|\\"}},
      {"PM reads as APC", "\x1b^hi\x9c", {"apc_start", "apc_put:hi", "apc_end"}},
      {"BEL and DEL are APC bytes", "\x1b_a\x07\x7f\x9c", {"apc_start", "apc_put:a\\x07\\x7f", "apc_end"}},
      {"APC drops 0xA0 and above and ignores SOS, PM, APC", "\x1b_a\xa0\x98\x9e\x9f" "b\x9c",
       {"apc_start", "apc_put:ab", "apc_end"}},
      {"C1 control ends an APC and runs", "\x1b_a\x8f", {"apc_start", "apc_put:a", "apc_end", "exec:8f"}},
      {"C1 CSI ends an APC", "\x1b_a\x9b" "1m", {"apc_start", "apc_put:a", "apc_end", "csi:|1|m"}},
      {"DEL prints in ground", "a\x7f", {"print:a\\x7f"}},
  };
  return cases;
}

TEST(Parser, SequenceTable) {
  testing::LogCapture quiet;
  // EXPECT lets the remaining cases run after a failure, and the description tells which one
  // failed.
  for (const Case& c : sequenceCases()) EXPECT_EQ(parseEvents(c.input), c.expected) << c.what;
}

// The feed steps the parser across runs; a sequence cut anywhere between two
// runs gives the same events.
TEST(Parser, SequencesSplitAtEveryByte) {
  testing::LogCapture quiet;
  for (const Case& c : sequenceCases()) {
    // The letters put plain text around the sequence, so a cut just before its first byte or just
    // after its last one still has input on both sides. No value means that no cut changed the
    // events.
    EXPECT_EQ(firstSplitThatDiffers("A" + c.input + "B"), std::nullopt) << c.what;
  }
}

// Reading CSI parameters in runs is a shortcut: every sequence gives the
// events that stepping through it byte by byte gives.
TEST(Parser, CsiRunsGiveWhatSteppingGives) {
  testing::LogCapture quiet;
  for (const Case& c : sequenceCases()) EXPECT_EQ(parseEventsWithCsiRuns(c.input), parseEvents(c.input)) << c.what;
  // The fixed seed makes the same inputs come up in each run of the test.
  std::mt19937 random(11);
  // The second alphabet makes runs of digits longer than a word and values
  // past the cap; bytes around the digits' codes end runs too.
  for (const std::string_view alphabet : {"0123456789;:;:\x1b[[?> $mH@~\x08\x18\x7f\x9b",
                                          "000123456789999999;:\x1b[m/<\xb0\xfa\xff"}) {
    for (int i = 0; i < 3000; ++i) {
      std::string input;
      // A character listed several times is drawn more often; the extra zeros and nines of the
      // second alphabet favour leading zeros and values above 65535. Its "/" and "<" are the codes
      // just below '0' and just above ';', and 0xB0 is '0' with the top bit set.
      for (int n = 0; n < 40; ++n) input += alphabet[random() % alphabet.size()];
      // Stops at the first input that differs and prints it with its control bytes escaped, so
      // that it can be copied into the case table.
      ASSERT_EQ(parseEventsWithCsiRuns(input), parseEvents(input)) << ::testing::PrintToString(input);
    }
  }
}

TEST(Parser, ColonOnAnotherFinalLogsTheSequence) {
  testing::LogCapture captured;
  // The colon ends parameter 0, which sets bit 0 of the mask and gives .mask = 1. The pending 2 is
  // stored before the check, so the log shows both parameters; the final 72 is 'H'.
  EXPECT_THAT(parseEvents("\x1b[1:2H"), IsEmpty());
  EXPECT_THAT(captured.lines(),
              ElementsAre("warning(parser): CSI colon or mixed separators only allowed for 'm' command, got: "
                          "terminal.Parser.Action{ .csi_dispatch = .{ .intermediates = {  }, .params = { 1, 2 }, "
                          ".params_sep = .{ .mask = 1 }, .final = 72 } }"));
}

TEST(Parser, FifthIntermediateLogs) {
  testing::LogCapture captured;
  // Six intermediates: four are kept, and the fifth and sixth log one line each.
  parseEvents("\x1b[ !\"#$%p");
  EXPECT_THAT(captured.lines(),
              ElementsAre("warning(parser): invalid intermediates count", "warning(parser): invalid intermediates count"));
}

TEST(Parser, DroppedSequencesLogNothing) {
  testing::LogCapture captured;
  // Three silent ways to be dropped: 24 stored parameters make csiDispatch return before its colon
  // check, a colon right after "[" leads to csi_ignore, and a colon in a DCS header leads to
  // dcs_ignore.
  parseEvents("\x1b[" + counting(25) + "m\x1b[:1H\x1bP1:2q\x9c");
  EXPECT_THAT(captured.lines(), IsEmpty());
}

TEST(Parser, StepsReturnExitTransitionAndEntryInOrder) {
  // Calls next directly, because an event list would not show which of the three slots held an
  // action.
  Parser parser;
  RecordingOsc osc;
  for (const char byte : std::string_view("\x1bPq")) parser.next(std::uint8_t(byte), osc);
  // CAN leaves the DCS string (exit), executes (transition) and enters ground.
  const Parser::Actions can = parser.next(0x18, osc);
  // Checked with ASSERT, since the lines below dereference both actions.
  ASSERT_TRUE(can[0] && can[1]);
  EXPECT_EQ(can[0]->tag, Parser::Action::Tag::dcs_unhook);
  EXPECT_EQ(can[1]->tag, Parser::Action::Tag::execute);
  EXPECT_FALSE(can[2]);
  // C1 DCS from inside an APC string: apc_end on exit, nothing to enter.
  for (const char byte : std::string_view("\x1b_a")) parser.next(std::uint8_t(byte), osc);
  // The move to dcs_entry carries no action of its own, and entering that state only clears the
  // stored sequence.
  const Parser::Actions dcs = parser.next(0x90, osc);
  ASSERT_TRUE(dcs[0]);
  EXPECT_EQ(dcs[0]->tag, Parser::Action::Tag::apc_end);
  EXPECT_FALSE(dcs[1] || dcs[2]);
  // The final byte enters the DCS string: dcs_hook on entry.
  const Parser::Actions hook = parser.next('q', osc);
  ASSERT_TRUE(hook[2]);
  EXPECT_FALSE(hook[0] || hook[1]);
  EXPECT_EQ(hook[2]->tag, Parser::Action::Tag::dcs_hook);
  EXPECT_EQ(parser.state(), Parser::State::dcs_passthrough);
}

TEST(Parser, EnterEscapeClearsTheSequence) {
  Parser parser;
  RecordingOsc osc;
  for (const char byte : std::string_view("\x1b[?1;2")) parser.next(std::uint8_t(byte), osc);
  // Only the 1 is stored, by its ";". The 2 is still pending, so enterEscape must drop that as
  // well as the stored parts.
  EXPECT_EQ(parser.params().size(), 1u);
  parser.enterEscape();
  EXPECT_EQ(parser.state(), Parser::State::escape);
  EXPECT_TRUE(parser.intermediates().empty());
  EXPECT_TRUE(parser.params().empty());
  EventLog log;
  // The "[" after an escape does not clear anything itself. A pending 2 left over from before
  // would turn up here as "csi:|2|m". Actions are logged after each step because their records are
  // valid only until the next byte.
  for (const char byte : std::string_view("[m")) log.addAll(parser.next(std::uint8_t(byte), osc));
  EXPECT_THAT(log.events(), ElementsAre("csi:||m"));
}

// Random documents of well-formed sequences: what the generator wrote down
// while building the bytes is what the parser must report.
class SequenceGenerator {
 public:
  explicit SequenceGenerator(unsigned seed) : random_(seed) {}

  // Picks one of the six kinds with equal chance and appends to both outputs, so the two stay in
  // step.
  void add(std::string& bytes, Events& expected) {
    static constexpr void (SequenceGenerator::*kinds[])(std::string&, Events&) = {
        &SequenceGenerator::text, &SequenceGenerator::csi, &SequenceGenerator::esc,
        &SequenceGenerator::osc, &SequenceGenerator::dcs, &SequenceGenerator::apc};
    (this->*kinds[below(std::size(kinds))])(bytes, expected);
  }

 private:
  // n must be at least 1, as 0 - 1 would wrap to the largest unsigned value. The standard leaves
  // the distribution's algorithm open, so a seed can give other documents with another standard
  // library.
  unsigned below(unsigned n) { return std::uniform_int_distribution<unsigned>(0, n - 1)(random_); }
  // Both ends are included.
  char between(unsigned first, unsigned last) { return char(first + below(last - first + 1)); }

  // Joins text to the last event when that has the same kind, as the expected events do: pieces
  // "ab" and "cd" in a row must give a single "print:abcd".
  static void push(Events& expected, std::string_view kind, std::string_view text) {
    if (!expected.empty() && expected.back().starts_with(kind)) {
      expected.back() += text;
    } else {
      expected.push_back(std::string(kind) + std::string(text));
    }
  }

  // Writes at least one character, so there is never an empty print event to account for.
  void text(std::string& bytes, Events& expected) {
    std::string printed;
    for (unsigned n = 1 + below(8); n > 0; --n) printed += between(0x20, 0x7E);
    bytes += printed;
    push(expected, "print:", printed);
  }

  // Parameters as written and as the parser reports them: every separator
  // stores the field before it (0 when empty); the field after the last
  // separator is stored only when it has digits.
  struct Params {
    // For example, "5;;" is written with two separators and reported as "5;0": the empty middle
    // field counts as 0, while the empty last one is left out.
    std::string written;
    std::string reported;
    // Counts the separators written, also beyond the parser's limit, so that callers can tell when
    // a sequence will be dropped.
    unsigned separators = 0;
    bool colon = false;
  };

  // Returns the digits to write and sets the value to expect. One field in four is empty, which a
  // separator stores as 0.
  std::string field(std::string& reported_value) {
    if (below(4) == 0) {
      reported_value = "0";
      return "";
    }
    // Mixes small values with some up to 99999, so the cap is reached: 70000 is written as it is
    // and expected as 65535.
    const unsigned value = below(3) == 0 ? below(100000) : below(300);
    reported_value = std::to_string(std::min(value, 65535u));
    return std::to_string(value);
  }

  Params params(bool allow_colon) {
    Params out;
    // 0 to 25 separators. With 24 or 25 the parser has no place left for a last parameter and
    // gives no dispatch or hook.
    out.separators = below(26);
    for (unsigned i = 0; i < out.separators; ++i) {
      std::string value;
      out.written += field(value);
      const bool colon = allow_colon && below(3) == 0;
      out.written += colon ? ':' : ';';
      out.colon |= colon;
      out.reported += value + (colon ? ":" : ";");
    }
    std::string value;
    const std::string last = field(value);
    out.written += last;
    // With no last field, a final ";" is removed from the report because nothing follows it. A
    // final ":" stays, since its bit in the separator mask is still set.
    if (!last.empty()) {
      out.reported += value;
    } else if (out.reported.ends_with(';')) {
      out.reported.pop_back();
    }
    return out;
  }

  std::string intermediates(unsigned most) {
    std::string out;
    for (unsigned n = below(most + 1); n > 0; --n) out += between(0x20, 0x2F);
    return out;
  }

  void csi(std::string& bytes, Events& expected) {
    const std::string marker = below(3) == 0 ? std::string(1, between('<', '?')) : "";
    const char final = below(2) == 0 ? 'm' : between(0x40, 0x7E);
    const Params p = params(true);
    // At most three, which together with a marker fills the parser's four places; one more would
    // be dropped and the expected event would be wrong.
    const std::string inters = intermediates(3);
    bytes += "\x1b[" + marker + p.written + inters + final;
    // A colon leads to csi_ignore only directly after "[". After a marker the parser is already in
    // csi_param, where the colon stores an empty parameter as 0.
    const bool ignored = marker.empty() && p.written.starts_with(':');
    // The bytes have been added by now, so a dropped sequence still goes through the parser and
    // must leave no event.
    if (ignored || p.separators >= Parser::max_params || (p.colon && final != 'm')) return;
    expected.push_back("csi:" + marker + inters + "|" + p.reported + "|" + final);
  }

  void esc(std::string& bytes, Events& expected) {
    const std::string inters = intermediates(2);
    // Directly after ESC, the characters P, X, [, ], ^ and _ open another kind of sequence, so
    // they are drawn again. After an intermediate they are ordinary final bytes.
    char final = between(0x30, 0x7E);
    while (inters.empty() && std::string_view("PX[]^_").find(final) != std::string_view::npos) final = between(0x30, 0x7E);
    bytes += "\x1b" + inters + final;
    expected.push_back("esc:" + inters + "|" + final);
  }

  std::string body(unsigned first, unsigned last) {
    std::string out;
    for (unsigned n = below(10); n > 0; --n) out += between(first, last);
    return out;
  }

  // Only apc uses this, because OSC and DCS strings keep 0x9C as payload. ESC first ends the
  // string, and its backslash is then dispatched as an escape sequence of its own; 0x9C reports
  // nothing.
  void terminate(std::string& bytes, Events& expected) {
    if (below(2) == 0) {
      bytes += "\x1b\\";
      expected.push_back("esc:|\\");
    } else {
      bytes += "\x9c";
    }
  }

  void osc(std::string& bytes, Events& expected) {
    // Starts at 0x20 because an OSC string drops most control bytes and ends at others; from there
    // up to 0xFF it keeps each byte.
    const std::string text = body(0x20, 0xFF);
    bytes += "\x1b]" + text;
    if (below(2) == 0) {
      bytes += "\x07";
      expected.push_back("osc:" + text + "|07");
    } else {
      bytes += "\x1b\\";
      expected.push_back("osc:" + text + "|1b");
      expected.push_back("esc:|\\");
    }
  }

  void dcs(std::string& bytes, Events& expected) {
    const std::string marker = below(3) == 0 ? std::string(1, between('<', '?')) : "";
    // No colons here: in a DCS header they lead to dcs_ignore, and neither hook nor payload would
    // be reported.
    const Params p = params(false);
    const std::string inters = intermediates(2);
    const char final = between(0x40, 0x7E);
    // Ends before DEL, which a DCS string ignores and which would be missing from the reported
    // payload.
    const std::string text = body(0x20, 0x7E);
    bytes += "\x1bP" + marker + p.written + inters + final + text;
    // Too many parameters suppress the hook alone; the payload and unhook events below are still
    // expected.
    if (p.separators < Parser::max_params) expected.push_back("dcs_hook:" + marker + inters + "|" + p.reported + "|" + final);
    if (!text.empty()) expected.push_back("dcs_put:" + text);
    expected.push_back("dcs_unhook");
    // Only ESC \\ ends a DCS: its 8-bit bytes are payload.
    bytes += "\x1b\\";
    expected.push_back("esc:|\\");
  }

  void apc(std::string& bytes, Events& expected) {
    const std::string text = body(0x20, 0x7E);
    // The three openers lead to the same state, so the expected events do not depend on which one
    // is drawn.
    bytes += std::string("\x1b") + "X^_"[below(3)] + text;
    expected.push_back("apc_start");
    if (!text.empty()) expected.push_back("apc_put:" + text);
    expected.push_back("apc_end");
    terminate(bytes, expected);
  }

  // Shared by all the draws, so adding or reordering one changes the rest of the document for a
  // given seed.
  std::mt19937 random_;
};

TEST(Parser, ReportsRandomWellFormedSequencesAsBuilt) {
  testing::LogCapture quiet;
  for (unsigned seed = 0; seed < 3000; ++seed) {
    SequenceGenerator generator(seed);
    std::string bytes;
    Events expected;
    // Six sequences go through one parser, so anything a sequence leaves behind can show up in the
    // next.
    for (int i = 0; i < 6; ++i) generator.add(bytes, expected);
    ASSERT_EQ(parseEvents(bytes), expected) << "seed " << seed;
  }
}

TEST(ParserAction, TextForms) {
  // The records only view this array, so it has to outlive the actions in the table.
  const std::uint16_t params[] = {1, 2};
  const struct {
    Parser::Action action;
    const char* expected;
  } cases[] = {
      {Parser::Action::print('A'), "terminal.Parser.Action{ .print = 'A' (U+41) }"},
      {Parser::Action::print(0x20AC), "terminal.Parser.Action{ .print = '\xe2\x82\xac' (U+20AC) }"},
      {Parser::Action::execute(0x0A), "terminal.Parser.Action{ .execute = 0xa }"},
      {Parser::Action::csiDispatch({"", params, {}, 'B'}),
       "terminal.Parser.Action{ .csi_dispatch = .{ .intermediates = {  }, .params = { 1, 2 }, .params_sep = .{ "
       ".mask = 0 }, .final = 66 } }"},
      {Parser::Action::csiDispatch({"?", std::span(params, 1), {1}, 'm'}),
       "terminal.Parser.Action{ .csi_dispatch = .{ .intermediates = { 63 }, .params = { 1 }, .params_sep = .{ "
       ".mask = 1 }, .final = 109 } }"},
      {Parser::Action::escDispatch({"(", 'B'}),
       "terminal.Parser.Action{ .esc_dispatch = .{ .intermediates = { 40 }, .final = 66 } }"},
      {Parser::Action::dcsHook({"$", {}, 'q'}),
       "terminal.Parser.Action{ .dcs_hook = .{ .intermediates = { 36 }, .params = {  }, .final = 113 } }"},
      {Parser::Action::dcsPut(0x1B), "terminal.Parser.Action{ .dcs_put = 0x1b }"},
      {Parser::Action::dcsUnhook(), "terminal.Parser.Action{ .dcs_unhook = void }"},
      {Parser::Action::apcStart(), "terminal.Parser.Action{ .apc_start = void }"},
      {Parser::Action::apcPut('G'), "terminal.Parser.Action{ .apc_put = 0x47 }"},
      {Parser::Action::apcEnd(), "terminal.Parser.Action{ .apc_end = void }"},
  };
  // Intermediates and final bytes appear as decimal numbers, 63 for '?' and 66 for 'B', while
  // single-byte payloads appear in hex.
  for (const auto& c : cases) EXPECT_EQ(fmt::format("{}", c.action), c.expected);
}

}  // namespace
}  // namespace nimbrel::terminal
