/*
 * Feeds child output through an inspected terminal and compares the events left in the inspector's
 * ring with the expected numbers, kinds and texts. Pausing, exclusion and the text filter are set
 * through change() and act on what is fed next. The bytes also reach the terminal itself, which is
 * why cursor positions and the io stream's log lines can be checked too.
 */
#include "inspector/VtRecorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "inspector/TestInspector.h"
#include "support/LogCapture.h"

namespace nimbrel::inspector {
namespace {

using testing::InspectedTermio;
using testing::Recorded;
using Kind = VtEvent::Kind;
using Tag = terminal::Parser::Action::Tag;

TEST(VtRecorder, EachRecordedActionHasItsTextAndTheNextSequenceNumber) {
  struct Case {
    std::string_view input;
    std::vector<Recorded> recorded;
    std::string_view reason;
  };
  // The gaps in the numbers are part of what is expected. For the APC string, the start takes 1,
  // the bytes G, a, b and c take 2 to 5, the end takes 6 and the closing ESC sequence 7. ESC c is
  // split into two literals because a hex escape would otherwise swallow the c as another digit.
  const Case cases[] = {
      {"\x1b[2J", {{1, Kind::csi, "2 J"}}, "parameters, a space, the final byte"},
      {"\x1b[?1049h", {{1, Kind::csi, "? 1049 h"}}, "each intermediate is followed by a space"},
      {"\x1b[m", {{1, Kind::csi, "m"}}, "no parameter, no intermediate: the final byte alone"},
      {"\x1b[;5H", {{1, Kind::csi, "0;5 H"}}, "an empty parameter is 0"},
      {"\x1b[38:2:1:2:3m", {{1, Kind::csi, "38;2;1;2;3 m"}}, "colons are shown as semicolons"},
      {"\x1b[2 q", {{1, Kind::csi, "  2 q"}}, "an intermediate after the parameters still comes first"},
      {"\x1b(B", {{1, Kind::esc, "( B"}}, "an ESC sequence's intermediate and final byte"},
      {"\x1b" "c", {{1, Kind::esc, "c"}}, "ESC c alone"},
      {"\x1b#8", {{1, Kind::esc, "# 8"}}, ""},
      {"hello\r\nworld\x08\t\x07", {}, "text and the controls in it are not actions"},
      {"\x1b[\x07m", {{1, Kind::execute, "BEL (0x7)"}, {2, Kind::csi, "m"}}, "BEL right after CSI goes by the table"},
      {"\x1b[1\x07m", {{1, Kind::csi, "1 m"}}, "a C0 control among the parameters is no action"},
      {"\x1b[\x84", {{1, Kind::execute, "? (0x84)"}}, "a C1 control inside a sequence"},
      {"\x1b[\x18", {{1, Kind::execute, "? (0x18)"}}, "CAN ends a sequence by the table"},
      {"\x1b]0;hi\x07", {{1, Kind::osc, "change_window_title "}}, "an OSC: its tag name and a space"},
      {"\x1bP$qm\x1b\\",
       {{1, Kind::dcs,
         "terminal.Parser.Action{ .dcs_hook = .{ .intermediates = { 36 }, .params = {  }, .final = 113 } }"},
        {3, Kind::dcs, "terminal.Parser.Action{ .dcs_unhook = void }"},
        {4, Kind::esc, "\\"}},
       "a DCS string: its payload byte takes a number but is not recorded"},
      {"\x1b_Gabc\x1b\\",
       {{1, Kind::apc, "terminal.Parser.Action{ .apc_start = void }"},
        {6, Kind::apc, "terminal.Parser.Action{ .apc_end = void }"},
        {7, Kind::esc, "\\"}},
       "an APC string: four payload bytes, four numbers"},
      {"\x1b[A\x1bP1$rxyz\x1b\\\x1b[B",
       {{1, Kind::csi, "A"},
        {2, Kind::dcs,
         "terminal.Parser.Action{ .dcs_hook = .{ .intermediates = { 36 }, .params = { 1 }, .final = 114 } }"},
        {6, Kind::dcs, "terminal.Parser.Action{ .dcs_unhook = void }"},
        {7, Kind::esc, "\\"},
        {8, Kind::csi, "B"}},
       "numbers go on after a string"},
  };
  for (const Case& c : cases) {
    // A new terminal for each case starts the numbers again at 1.
    InspectedTermio t;
    t.feed(c.input);
    EXPECT_EQ(t.events(), c.recorded) << c.reason;
  }
}

TEST(VtRecorder, InputCutAnywhereRecordsTheSame) {
  // Holds text, a two-byte character and CSI, OSC, DCS and ESC sequences, so that cuts fall inside
  // all of them. The loop stops one short of the length, which leaves neither half empty.
  const std::string_view input = "ab\x1b[1;2Hc\x1b]2;t\xc3\xa9\x1b\\\x1bP$qm\x1b\\\x1b(0\x1b[?25l";
  InspectedTermio whole;
  whole.feed(input);
  for (std::size_t cut = 1; cut < input.size(); ++cut) {
    InspectedTermio split;
    split.feed(input.substr(0, cut));
    split.feed(input.substr(cut));
    EXPECT_EQ(split.events(), whole.events()) << "cut at " << cut;
  }
}

TEST(VtRecorder, TheCursorAndScrollingRegionAreThoseBeforeTheAction) {
  InspectedTermio t(20, 10);
  // Gives four events, since x is text: margins, cursor position, style and erase. Each copies the
  // state its own action has yet to change, so a setting first shows in the event after it.
  t.feed("\x1b[3;8r\x1b[5;6H\x1b[1;31mx\x1b[2J");
  t.change([](Inspector::Locked& locked) {
    ASSERT_EQ(locked.vt_events.size(), 4u);
    const VtEvent& margins = locked.vt_events[0];
    // The whole screen of 20 columns and 10 rows, counted from 0, although this very action sets
    // rows 3 to 8.
    EXPECT_EQ(margins.scrolling_region, (terminal::ScrollingRegion{0, 9, 0, 19}));
    const VtEvent& erase = locked.vt_events[3];
    EXPECT_EQ(erase.scrolling_region, (terminal::ScrollingRegion{2, 7, 0, 19}));
    EXPECT_EQ(erase.cursor.x, 6) << "after x printed at column 5";
    EXPECT_EQ(erase.cursor.y, 4);
    EXPECT_TRUE(erase.cursor.style.flags.has(terminal::Style::Flag::bold));
    EXPECT_EQ(erase.cursor.style.fg_color.tag, terminal::Style::Color::Tag::palette);
    const VtEvent& style = locked.vt_events[2];
    EXPECT_FALSE(style.cursor.style.flags.has(terminal::Style::Flag::bold)) << "copied before SGR applies";
  });
}

TEST(VtRecorder, TheHyperlinkUnderTheCursorIsCopied) {
  InspectedTermio t;
  t.feed("\x1b]8;;http://a.example\x1b\\\x1b[H");
  t.change([](Inspector::Locked& locked) {
    // The OSC, the ESC backslash that ends it, and CSI H. The link is set by the first, so its own
    // copy has none.
    ASSERT_EQ(locked.vt_events.size(), 3u);
    EXPECT_EQ(locked.vt_events[0].cursor.hyperlink, std::nullopt);
    EXPECT_EQ(locked.vt_events[2].cursor.hyperlink, "http://a.example");
  });
}

TEST(VtRecorder, PausedOrExcludedActionsTakeNumbersButAreNotStored) {
  InspectedTermio t;
  t.feed("\x1b[A");
  t.change([](Inspector::Locked& locked) { locked.vt_paused = true; });
  t.feed("\x1b[B\x1b(B");
  t.change([](Inspector::Locked& locked) {
    locked.vt_paused = false;
    locked.vt_excluded.insert(Tag::esc_dispatch);
  });
  t.feed("\x1b(B\x1b[C");
  // A takes 1, the two paused sequences 2 and 3, and the excluded one 4, which leaves 5 for C.
  EXPECT_EQ(t.events(), (std::vector<Recorded>{{1, Kind::csi, "A"}, {5, Kind::csi, "C"}}));
}

TEST(VtRecorder, ExcludingNoKindStillRecordsNoText) {
  InspectedTermio t;
  // With no kind excluded, text is still missing because the stream hands it to print() and the
  // control methods rather than to dispatch(). It takes no number either, so CSI m is 1.
  t.change([](Inspector::Locked& locked) { locked.vt_excluded = {}; });
  t.feed("a\xe4\xb8\xad\r\n\x1b[m");
  EXPECT_EQ(t.events(), (std::vector<Recorded>{{1, Kind::csi, "m"}}));
}

TEST(VtRecorder, TheHundredAndFirstEventDropsTheFirst) {
  InspectedTermio t;
  for (int i = 0; i < 101; ++i) t.feed("\x1b[A");
  const std::vector<Recorded> events = t.events();
  ASSERT_EQ(events.size(), 100u);
  EXPECT_EQ(events.front().seq, 2u);
  EXPECT_EQ(events.back().seq, 101u);
}

TEST(VtRecorder, TheTextFilterPassesTextOrMetadata) {
  struct Case {
    std::string_view filter;
    std::vector<std::uint64_t> stored;
    std::string_view reason;
  };
  // 1 CSI 2 J, 2 OSC 0 with the title "needle", 3 OSC 0 with "other".
  const std::string_view input = "\x1b[2J\x1b]0;needle\x07\x1b]0;other\x07";
  // Terms are parted by commas, and a leading minus excludes. With -change alone, the text of 2
  // and 3 is rejected, but their metadata does not contain the word and so passes. Event 1 has no
  // metadata, so -2 J leaves it nothing to pass on.
  const Case cases[] = {
      {"", {1, 2, 3}, "an empty filter passes everything"},
      {"NEEDLE", {2}, "on a metadata value alone, in any case"},
      {"2 j", {1}, "on the text"},
      {"2 J,needle", {1, 2}, "either of two"},
      {"data", {2, 3}, "on a metadata key"},
      {"-change", {1, 2, 3}, "excluded by the text, passed by the metadata"},
      {"-2 J", {2, 3}, "excluded by the text, and nothing else to pass"},
      {"window", {2, 3}, ""},
      {"zzz", {}, ""},
  };
  for (const Case& c : cases) {
    InspectedTermio t;
    t.change([&](Inspector::Locked& locked) {
      // The view need not end in a zero byte, so its length is passed as the precision. Build()
      // must follow, as it splits the buffer into the terms the filter tests.
      std::snprintf(locked.vt_filter.InputBuf, sizeof locked.vt_filter.InputBuf, "%.*s", int(c.filter.size()),
                    c.filter.data());
      locked.vt_filter.Build();
    });
    t.feed(input);
    std::vector<std::uint64_t> stored;
    for (const Recorded& event : t.events()) stored.push_back(event.seq);
    EXPECT_EQ(stored, c.stored) << "filter \"" << c.filter << "\": " << c.reason;
  }
}

TEST(VtRecorder, StreamWarningsAreWrittenAgainOnlyForStoredActions) {
  const std::string invalid_reset = "warning(stream): invalid full reset command: ESC # c";
  InspectedTermio t;
  nimbrel::testing::LogCapture captured;
  t.feed("\x1b#c");
  EXPECT_THAT(captured.lines(), ::testing::ElementsAre(invalid_reset, invalid_reset)) << "recorder, then io stream";
  captured.clear();
  t.change([](Inspector::Locked& locked) { locked.vt_paused = true; });
  t.feed("\x1b#c");
  EXPECT_THAT(captured.lines(), ::testing::ElementsAre(invalid_reset)) << "the io stream's only";
  captured.clear();
  // Still paused here: execute() goes straight to the C0 check and looks at no link or setting.
  t.feed("\x03");
  EXPECT_THAT(captured.lines(), ::testing::ElementsAre("warning(stream): invalid C0 character, ignoring: 0x3",
                                                       "warning(stream): invalid C0 character, ignoring: 0x3"))
      << "text is no action: both streams warn, paused or not";
}

TEST(VtRecorder, NumbersComeFromTheInspectorsCounter) {
  InspectedTermio t;
  // The recorder counts through a reference, so it starts from the value set here and leaves 43
  // for the next action.
  t.change([](Inspector::Locked& locked) { locked.vt_next_seq = 41; });
  t.feed("\x1b[H\x1b[H");
  EXPECT_EQ(t.events(), (std::vector<Recorded>{{41, Kind::csi, "H"}, {42, Kind::csi, "H"}}));
  t.change([](Inspector::Locked& locked) { EXPECT_EQ(locked.vt_next_seq, 43u); });
}

TEST(VtRecorder, UnlinkedItRecordsNothing) {
  VtRecorder recorder;
  // Returns before a number is taken, with the value false rather than an error.
  EXPECT_EQ(recorder.recordAction(terminal::Parser::Action::execute(7)), false);
}

}  // namespace
}  // namespace nimbrel::inspector
