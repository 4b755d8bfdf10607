// Colour operations on the io stream: the replies byte for byte, the surface
// told of each xterm colour set or reset, and the limits of a reply.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "terminal/ProgramColors.h"
#include "terminal/color/RGB.h"
#include "termio/TestIoStream.h"

namespace nimbrel::termio {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Format = config::OscColorReportFormat;
using terminal::Rgb;

// The byte 205 is 0xcd, so this red reads as cd in an 8-bit reply and, since 205 * 257 = 52685, as
// cdcd in a 16-bit one.
constexpr Rgb red3{205, 0, 0};

std::string repeated(std::string_view text, std::size_t count) {
  std::string all;
  for (std::size_t i = 0; i < count; ++i) all += text;
  return all;
}

TEST(IoHandlerColors, QueriesAreAnsweredInTheConfiguredFormatWithTheirTerminator) {
  struct Case {
    Format format;
    std::string_view sequence;
    std::vector<std::string> io;
  };
  // A reply of up to 38 bytes is printed as write_small. The two palette answers of one sequence
  // come to 20 + 22 = 42 bytes in a single write, hence the write_alloc.
  const Case cases[] = {
      {Format::sixteen_bit, "\x1b]4;1;?\x07", {"write_small ESC]4;1;rgb:cdcd/0000/0000\\x07"}},
      {Format::eight_bit, "\x1b]4;1;?\x07", {"write_small ESC]4;1;rgb:cd/00/00\\x07"}},
      {Format::none, "\x1b]4;1;?\x07", {}},
      {Format::sixteen_bit, "\x1b]4;1;?\x1b\\", {"write_small ESC]4;1;rgb:cdcd/0000/0000ESC\\"}},
      {Format::eight_bit, "\x1b]4;1;?;255;?\x1b\\",
       {"write_alloc ESC]4;1;rgb:cd/00/00ESC\\ESC]4;255;rgb:0a/0b/0c" "ESC\\"}},
      {Format::eight_bit, "\x1b]10;?\x07", {"write_small ESC]10;rgb:01/02/03\\x07"}},
      {Format::eight_bit, "\x1b]11;?\x07", {"write_small ESC]11;rgb:ab/cd/ef\\x07"}},
      // The cursor has no colour of its own: the foreground's is reported.
      {Format::sixteen_bit, "\x1b]12;?\x07", {"write_small ESC]12;rgb:0101/0202/0303\\x07"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(escaped(c.sequence));
    IoStreamTerminal t;
    t.handler().osc_color_report_format = c.format;
    t.terminal->colors.palette[1] = red3;
    t.terminal->colors.palette[255] = {10, 11, 12};
    // The foreground has a configured default and the background an override, so the replies cover
    // both sources of a shown colour. Writing them straight into the terminal's state also keeps
    // the surface queue empty until the query runs.
    t.terminal->colors.foreground.default_value = Rgb{1, 2, 3};
    t.terminal->colors.background.override_value = Rgb{0xab, 0xcd, 0xef};
    t.feed(c.sequence);
    EXPECT_THAT(t.ioMessages(), ::testing::ElementsAreArray(c.io));
    EXPECT_THAT(t.surfaceMessages(), IsEmpty());
  }
}

// Every reply read back by the colour parser gives the colour queried.
TEST(IoHandlerColors, EveryPaletteEntryReadsBackAsItsColourInBothFormats) {
  // The fixed seed gives the same colours on each run, so a failing entry can be reproduced. The
  // generator lives outside the loop, which gives the two formats different palettes.
  std::mt19937 rng(7);
  for (const Format format : {Format::eight_bit, Format::sixteen_bit}) {
    IoStreamTerminal t;
    t.handler().osc_color_report_format = format;
    for (Rgb& entry : t.terminal->colors.palette) {
      // Each cast keeps the low eight bits of a draw. The braces fix the order of the draws as
      // red, green, blue; a plain function call would not.
      entry = {std::uint8_t(rng()), std::uint8_t(rng()), std::uint8_t(rng())};
    }
    // The index is wider than the byte it stands for: a std::uint8_t would wrap from 255 to 0 and
    // the loop would not end.
    for (unsigned index = 0; index < 256; ++index) {
      t.feed(fmt::format("\x1b]4;{};?\x1b\\", index));
      const std::vector<std::string> sent = t.ioMessages();
      ASSERT_EQ(sent.size(), 1u);
      const std::string prefix = fmt::format("write_small ESC]4;{};", index);
      ASSERT_TRUE(sent[0].starts_with(prefix) && sent[0].ends_with("ESC\\")) << sent[0];
      // The last 4 characters are the printed terminator, E, S, C and a backslash. For entry 1 in
      // eight bits what is left has the form rgb:cd/00/00. The assertion above has to come first,
      // as a shorter message would make this unsigned length wrap.
      const std::string spec = sent[0].substr(prefix.size(), sent[0].size() - prefix.size() - 4);
      const Result<terminal::color::RGB> parsed = terminal::color::RGB::parse(spec);
      ASSERT_TRUE(parsed) << spec;
      const Rgb expected = t.terminal->colors.palette[index];
      // In the 16-bit format this also checks the scaling: a byte sent doubled, such as 0xcdcd,
      // has to parse back to 0xcd.
      EXPECT_EQ(*parsed, (terminal::color::RGB{expected.r, expected.g, expected.b})) << spec;
    }
  }
}

// A three-digit entry's 16-bit reply ending in ESC \ takes 28 bytes; the
// replies of one sequence may take 608.
TEST(IoHandlerColors, RepliesUpTo608BytesGoInOneWriteLongerOnesFailTheWholeSequence) {
  // The reply as ioMessages() prints it: ESC takes three characters for one byte, so these 32
  // characters stand for 28 bytes. The four-digit components rely on the 16-bit format being the
  // one a new IoStreamTerminal starts with.
  const std::string one = "ESC]4;200;rgb:cdcd/0000/0000ESC\\";
  {
    IoStreamTerminal t;
    t.terminal->colors.palette[200] = red3;
    // 21 replies take 21 * 28 = 588 bytes and fit. A 22nd would need 616, and the list's next step
    // after 608 is 608 + 304 + 128 = 1040, more than its 1024 bytes of storage.
    t.feed("\x1b]4" + repeated(";200;?", 21) + "\x1b\\");
    EXPECT_THAT(t.ioMessages(), ElementsAre("write_alloc " + repeated(one, 21)));
  }
  IoStreamTerminal t;
  t.terminal->colors.palette[200] = red3;
  testing::LogCapture captured;
  // A colour set before the replies overflow stays set and told.
  t.feed("\x1b]4;3;#010203" + repeated(";200;?", 22) + "\x1b\\");
  EXPECT_THAT(captured.lines(), ElementsAre("warning(io_handler): error handling VT action action=.color_operation "
                                            "err=error.OutOfMemory"));
  // The handler returns before it queues anything, so the 21 replies that did fit are dropped
  // along with the 22nd.
  EXPECT_THAT(t.ioMessages(), IsEmpty());
  EXPECT_THAT(t.surfaceMessages(), ElementsAre("color_change palette 3 #010203"));
  EXPECT_EQ(t.terminal->colors.palette[3], (Rgb{1, 2, 3}));
}

TEST(IoHandlerColors, TheCursorFallsBackToTheForegroundOnlyInXtermReplies) {
  IoStreamTerminal t;
  t.terminal->colors.foreground.default_value = Rgb{1, 2, 3};
  // Both queries find the cursor without a colour. The xterm reply borrows the foreground's, while
  // the OSC 21 reply names the key and leaves its value empty, so a program can tell that the
  // cursor has none.
  t.feed("\x1b]12;?\x07\x1b]21;cursor=?\x07");
  EXPECT_THAT(t.ioMessages(), ElementsAre("write_small ESC]12;rgb:0101/0202/0303\\x07",
                                          "write_small ESC]21;cursor=\\x07"));
  // With no foreground either there is nothing to report.
  t.terminal->colors.foreground.default_value.reset();
  // The query yields an empty text, which leaves the reply list empty, and an empty list is not
  // written: no bare terminator goes out.
  t.feed("\x1b]12;?\x07");
  EXPECT_THAT(t.ioMessages(), IsEmpty());
}

TEST(IoHandlerColors, ASetThenAResetOfTheForegroundTellsTheSurfaceOfEachKnownColour) {
  struct Case {
    std::optional<Rgb> configured;
    std::vector<std::string> told;
  };
  // A reset tells the surface the configured default. Without one there is no colour to name, so
  // the second case expects the message of the set alone.
  const Case cases[] = {
      {Rgb{9, 9, 9}, {"color_change dynamic 10 #ff0000", "color_change dynamic 10 #090909"}},
      {std::nullopt, {"color_change dynamic 10 #ff0000"}},
  };
  for (const Case& c : cases) {
    IoStreamTerminal t;
    t.terminal->colors.foreground.default_value = c.configured;
    t.feed("\x1b]10;#ff0000\x07");
    EXPECT_EQ(t.terminal->colors.foreground.override_value, (Rgb{255, 0, 0}));
    t.feed("\x1b]110\x07");
    EXPECT_EQ(terminal::shownColor(t.terminal->colors.foreground), c.configured);
    EXPECT_THAT(t.surfaceMessages(), ::testing::ElementsAreArray(c.told));
    // Setting and resetting the foreground leaves this flag down; palette changes raise it, as the
    // next test checks.
    EXPECT_FALSE(t.terminal->flags.colors_changed);
  }
}

TEST(IoHandlerColors, ResettingThePaletteRestoresAndTellsOnlyTheChangedEntriesInOrder) {
  IoStreamTerminal t;
  terminal::ColorSet& colors = t.terminal->colors;
  // Red holds the entry's own number, so a restored colour shows which entry it came from: entry 3
  // comes back as #030102.
  for (std::size_t i = 0; i < colors.palette.size(); ++i) colors.default_palette[i] = {std::uint8_t(i), 1, 2};
  colors.palette = colors.default_palette;
  // No entry is marked as changed yet, so the reset passes over all of them and the surface hears
  // nothing.
  t.feed("\x1b]104\x07");
  EXPECT_THAT(t.surfaceMessages(), IsEmpty());
  // Entry 7 is set before entry 3 on purpose. Sets are told in the order of the sequence, 7 then
  // 3, but the reset below walks the palette upwards and tells 3 then 7.
  t.feed("\x1b]4;7;#ffffff;3;#eeeeee\x07");
  EXPECT_THAT(t.surfaceMessages(), ElementsAre("color_change palette 7 #ffffff", "color_change palette 3 #eeeeee"));
  t.feed("\x1b]104\x1b\\");
  EXPECT_THAT(t.surfaceMessages(), ElementsAre("color_change palette 3 #030102", "color_change palette 7 #070102"));
  EXPECT_EQ(colors.palette, colors.default_palette);
  EXPECT_TRUE(colors.changed.none());
  EXPECT_TRUE(t.terminal->flags.colors_changed);
}

TEST(IoHandlerColors, ColoursTheTerminalDoesNotKeepAreLoggedAndSetsAreStillTold) {
  struct Case {
    std::string_view sequence;
    std::string line;
    std::vector<std::string> told = {};
  };
  // A set is told to the surface even when the terminal keeps no such colour; a query or reset of
  // one is logged and goes no further. Resetting an unkept dynamic colour logs a warning, where
  // the other cases here log at info.
  const Case cases[] = {
      {"\x1b]13;#ff0000\x07", "info(io_handler): setting dynamic color pointer_foreground not implemented",
       {"color_change dynamic 13 #ff0000"}},
      {"\x1b]19;?\x07", "info(io_handler): reporting dynamic color highlight_foreground not implemented"},
      {"\x1b]117\x07", "warning(io_handler): resetting dynamic color highlight_background not implemented"},
      {"\x1b]5;0;#00ff00\x07", "info(io_handler): setting special colors not implemented",
       {"color_change special 0 #00ff00"}},
      {"\x1b]5;1;?\x07", "info(io_handler): reporting special colors not implemented"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(escaped(c.sequence));
    IoStreamTerminal t;
    // A copy of the whole colour set, so the comparison at the end catches a change to any colour,
    // not just to the one named in the sequence.
    const terminal::ColorSet before = t.terminal->colors;
    testing::LogCapture captured;
    t.feed(c.sequence);
    EXPECT_THAT(captured.lines(), ElementsAre(c.line));
    EXPECT_THAT(t.surfaceMessages(), ::testing::ElementsAreArray(c.told));
    EXPECT_THAT(t.ioMessages(), IsEmpty());
    EXPECT_EQ(t.terminal->colors, before);
  }
}

// -- The kitty colour protocol -------------------------------------------------

TEST(IoHandlerKittyColors, QueriesAreAnsweredInOneSequenceAndChangesTellTheSurfaceNothing) {
  struct Case {
    std::string_view sequence;
    std::vector<std::string> io;
    std::vector<std::string> lines = {};
  };
  // Requests run in order, so a query sees the sets and resets before it in the same sequence. A
  // key without a value is a reset. An unsupported query still gets the opening and the terminator
  // back, while a sequence without queries gets no reply.
  const Case cases[] = {
      {"\x1b]21;foreground=?;7=?\x07", {"write_alloc ESC]21;foreground=rgb:01/02/03;7=rgb:cd/00/00\\x07"}},
      {"\x1b]21;background=?;cursor=?\x1b\\", {"write_small ESC]21;background=;cursor=ESC\\"}},
      {"\x1b]21;selection_background=?\x07",
       {"write_small ESC]21\\x07"},
       {"warning(io_handler): ignoring unsupported kitty color protocol key: selection_background"}},
      {"\x1b]21;selection_background=#ff0000\x07",
       {},
       {"warning(io_handler): ignoring unsupported kitty color protocol key: selection_background"}},
      {"\x1b]21;7=#ffffff;foreground=#010101;7=?;foreground=?\x07",
       {"write_alloc ESC]21;7=rgb:ff/ff/ff;foreground=rgb:01/01/01\\x07"}},
      {"\x1b]21;7=#ffffff;foreground=#010101;7;foreground;7=?;foreground=?\x07",
       {"write_alloc ESC]21;7=rgb:cd/00/00;foreground=rgb:01/02/03\\x07"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(escaped(c.sequence));
    IoStreamTerminal t;
    t.handler().osc_color_report_format = Format::none;  // for xterm replies only
    // Both copies have to be red: the first case reads the palette entry as it stands, and the
    // last reads what a reset brings back from the default palette.
    t.terminal->colors.palette[7] = t.terminal->colors.default_palette[7] = red3;
    t.terminal->colors.foreground.default_value = Rgb{1, 2, 3};
    testing::LogCapture captured;
    t.feed(c.sequence);
    EXPECT_THAT(captured.lines(), ::testing::ElementsAreArray(c.lines));
    EXPECT_THAT(t.ioMessages(), ::testing::ElementsAreArray(c.io));
    // Unlike colorOperation, kittyColorReport sends the surface no message, even for the cases
    // that set or reset a colour.
    EXPECT_THAT(t.surfaceMessages(), IsEmpty());
  }
}

// More requests than one OSC 21 string may carry, built directly.
struct KittyQueries {
  explicit KittyQueries(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      // The list's memory comes from heapAllocator(), and the destructor has to release it to the
      // same one. EXPECT is used because ASSERT returns from the function, which a constructor
      // does not allow.
      EXPECT_TRUE(command.list.append(heapAllocator(), {terminal::kitty::color::OSC::Query{
                                                           terminal::kitty::color::Special::foreground}}));
    }
  }
  ~KittyQueries() { command.list.release(heapAllocator()); }
  terminal::kitty::color::OSC command{.list = {}, .terminator = terminal::osc::Terminator::bel};
};

// Each ";foreground=rgb:01/02/03" takes 24 bytes: with ESC "]21" and BEL,
// 2730 queries make 65,525 bytes and 2731 would make 65,549.
TEST(IoHandlerKittyColors, RepliesAreCappedAt64KiB) {
  IoStreamTerminal t;
  t.terminal->colors.foreground.default_value = Rgb{1, 2, 3};
  {
    const KittyQueries fits(2730);
    // The handler is called directly here rather than through feed(), so the test takes the
    // terminal lock itself.
    std::lock_guard lock(t.renderer_state);
    t.handler().kittyColorReport(fits.command);
  }
  const std::vector<std::string> sent = t.ioMessages();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], "write_alloc ESC]21" + repeated(";foreground=rgb:01/02/03", 2730) + "\\x07");

  // After 2730 queries the reply holds 4 + 2730 * 24 = 65,524 bytes. The next 24 would pass
  // 65,536, so the command already fails at the last query, before the terminator is written.
  const KittyQueries too_many(2731);
  testing::LogCapture captured;
  {
    std::lock_guard lock(t.renderer_state);
    t.handler().kittyColorReport(too_many.command);
  }
  EXPECT_THAT(captured.lines(), ElementsAre("warning(io_handler): error handling VT action action=.kitty_color_report "
                                            "err=error.OutOfMemory"));
  EXPECT_THAT(t.ioMessages(), IsEmpty());
}

TEST(IoHandlerKittyColors, AReplyWithoutMemoryIsLoggedAndNothingIsWritten) {
  // Declared before the terminal that uses it, so it is destroyed after it.
  SwitchableAllocator allocator;
  IoStreamTerminal t(10, 5, allocator);
  const KittyQueries queries(1);
  // Refusal starts once the terminal is built, since that takes the same allocator. The queries
  // are unaffected, as their list lives on heapAllocator().
  allocator.refuse = true;
  testing::LogCapture captured;
  {
    std::lock_guard lock(t.renderer_state);
    t.handler().kittyColorReport(queries.command);
  }
  // Allocation works again before the checks and before the terminal is torn down.
  allocator.refuse = false;
  EXPECT_THAT(captured.lines(), ElementsAre("warning(io_handler): error handling VT action action=.kitty_color_report "
                                            "err=error.OutOfMemory"));
  EXPECT_THAT(t.ioMessages(), IsEmpty());
}

}  // namespace
}  // namespace nimbrel::termio
