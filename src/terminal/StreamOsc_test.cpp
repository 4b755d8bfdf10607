/*
 * Feeds OSC byte strings to a terminal-only stream and checks what they leave behind: colours,
 * title, pointer shape and cell links. The colour cases are driven by a table in which each entry
 * edits a copy of the starting colours into the expected ones, and the whole set is then compared.
 * Refused commands are checked from two sides, the state that must not move and the exact log
 * lines. Replies are recorded where silence is part of the expected result.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/LogCapture.h"
#include "terminal/TestStream.h"

namespace nimbrel::terminal {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr Rgb red{255, 0, 0};
constexpr Rgb blue{0, 0, 255};

// Defaults that differ from zero and from each other, so a reset shows.
ColorSet startingColors() {
  // The palette is filled through its defaults and then copied from them, so at the start no entry
  // differs from its default: entry 1 is {1, 1, 2} in both.
  ColorSet colors;
  for (std::size_t i = 0; i < colors.palette.size(); ++i) colors.default_palette[i] = {std::uint8_t(i), 1, 2};
  colors.palette = colors.default_palette;
  colors.foreground.default_value = Rgb{9, 9, 9};
  return colors;
}

struct ColorCase {
  const char* reason;
  std::string bytes;
  // Edits the expected set and never touches the terminal; an empty function means the colours
  // must end up as they began.
  std::function<void(ColorSet&)> change;  // applied to the starting colours
  // Raised by palette changes, not by the foreground, background or cursor. It stays up after a
  // reset, so a case can end with the starting colours and still expect true.
  bool flag;                              // colours_changed raised
};

// Setting an entry also sets its bit in changed, and resetting clears it: after setting 1 and 2
// and resetting 1, only entry 2 and its bit remain. A plain OSC 104 clears both. OSC 21 resets a
// key given with an empty value (3=) as well as one given alone (cursor).
const ColorCase color_cases[] = {
    {"OSC 4 sets an entry", "\x1b]4;1;rgb:ff/00/00\x07",
     [](ColorSet& c) { c.palette[1] = red, c.changed.set(1); }, true},
    {"OSC 4 sets several", "\x1b]4;1;#ff0000;200;#0000ff\x1b\\",
     [](ColorSet& c) { c.palette[1] = red, c.palette[200] = blue, c.changed.set(1), c.changed.set(200); }, true},
    {"a query changes nothing", "\x1b]4;1;?\x07", [](ColorSet&) {}, false},
    {"OSC 104 with an index resets it", "\x1b]4;1;red;2;blue\x07\x1b]104;1\x07",
     [](ColorSet& c) { c.palette[2] = blue, c.changed.set(2); }, true},
    {"OSC 104 alone resets every changed entry", "\x1b]4;1;red;2;blue\x07\x1b]104\x07", [](ColorSet&) {}, true},
    {"OSC 10 sets the foreground without the flag", "\x1b]10;#ff0000\x07",
     [](ColorSet& c) { c.foreground.override_value = red; }, false},
    {"OSC 11 and 12", "\x1b]11;#ff0000\x07\x1b]12;#0000ff\x07",
     [](ColorSet& c) { c.background.override_value = red, c.cursor.override_value = blue; }, false},
    {"OSC 110 returns the foreground to its default", "\x1b]10;#ff0000\x07\x1b]110\x07", [](ColorSet&) {}, false},
    {"dynamic colours past 12 are ignored", "\x1b]13;#ff0000\x07\x1b]17;#ff0000\x07", [](ColorSet&) {}, false},
    {"special colours are ignored", "\x1b]5;0;#ff0000\x07", [](ColorSet&) {}, false},
    {"OSC 21 sets palette and dynamic colours", "\x1b]21;3=#ff0000;background=#0000ff;foreground=?\x07",
     [](ColorSet& c) { c.palette[3] = red, c.changed.set(3), c.background.override_value = blue; }, true},
    {"OSC 21 resets", "\x1b]21;3=#ff0000;cursor=#ff0000\x07\x1b]21;3=;cursor\x07", [](ColorSet&) {}, true},
    {"OSC 21 ignores other special keys", "\x1b]21;selection_background=#ff0000\x07", [](ColorSet&) {}, false},
};

TEST(StreamOsc, ColorOperationsChangeTheTerminalsColours) {
  for (const ColorCase& c : color_cases) {
    SCOPED_TRACE(c.reason);
    StreamTerminal t;
    t.handler().record();
    // Must come before the feed, since a reset returns to the defaults held in this set.
    t.terminal->colors = startingColors();
    t.feed(c.bytes);
    ColorSet expected = startingColors();
    c.change(expected);
    EXPECT_EQ(t.terminal->colors, expected);
    EXPECT_EQ(t.terminal->flags.colors_changed, c.flag);
    // Recording is on, so an empty string means that even the queries in the table were left
    // unanswered.
    EXPECT_EQ(t.handler().replies, "");
  }
}

TEST(StreamOsc, TitleIsSetFromValidUtf8Only) {
  StreamTerminal t;
  t.feed("\x1b]2;t\x07");
  EXPECT_EQ(t.terminal->title(), "t");
  // Starts after the valid title, so the exact match below covers only the log of the refused one.
  const testing::LogCapture captured;
  t.feed("\x1b]2;\xff\x07");
  EXPECT_EQ(t.terminal->title(), "t");
  EXPECT_THAT(captured.lines(), ElementsAre("warning(stream): change title request: invalid utf-8, ignoring request"));
}

TEST(StreamOsc, IconIsLoggedAndIgnored) {
  StreamTerminal t;
  const testing::LogCapture captured;
  t.feed("\x1b]1;pic\x07");
  EXPECT_EQ(t.terminal->title(), "");
  EXPECT_THAT(captured.lines(), ElementsAre("info(stream): OSC 1 (change icon) received and ignored icon=pic"));
}

TEST(StreamOsc, PointerShapeByCssOrX11Name) {
  StreamTerminal t;
  t.feed("\x1b]22;pointer\x07");
  EXPECT_EQ(t.terminal->mouse_shape, MouseShape::pointer);
  t.feed("\x1b]22;fleur\x07");
  EXPECT_EQ(t.terminal->mouse_shape, MouseShape::all_scroll);
  const testing::LogCapture captured;
  // Names are matched by case: the capital P makes it unknown, and the shape set before it stays.
  t.feed("\x1b]22;Pointer\x07");
  EXPECT_EQ(t.terminal->mouse_shape, MouseShape::all_scroll);
  EXPECT_THAT(captured.lines(), ElementsAre("warning(stream): unknown cursor shape: Pointer"));
}

TEST(StreamOsc, HyperlinksMarkTheCellsBetweenStartAndEnd) {
  StreamTerminal t;
  // The second start arrives with no end before it and simply takes over, so b carries only the
  // second link. An empty address ends the link, which leaves c without one. The literal is split
  // before b because b is a hex digit and would otherwise join the escape.
  t.feed("\x1b]8;;http://x/\x1b\\a\x1b]8;id=7;http://y/\x07" "b\x1b]8;;\x1b\\c");
  EXPECT_EQ(readActive(t.screen(), 0, 0).link, (TestLink{"http://x/", std::nullopt, 0}));
  EXPECT_EQ(readActive(t.screen(), 1, 0).link, (TestLink{"http://y/", "7", 0}));
  EXPECT_EQ(readActive(t.screen(), 2, 0).link, std::nullopt);
}

TEST(StreamOsc, OtherCommandsChangeNothing) {
  StreamTerminal t;
  t.handler().record();
  const testing::LogCapture captured;
  // Clipboard, working directory and two notification forms: all are well-formed commands this
  // stream has no use for, so they must pass without even a log line.
  t.feed("\x1b]52;c;aGk=\x07\x1b]7;file:///tmp\x07\x1b]9;hello\x07\x1b]777;notify;a;b\x07");
  EXPECT_EQ(t.handler().replies, "");
  EXPECT_EQ(t.terminal->title(), "");
  EXPECT_THAT(captured.lines(), IsEmpty());
}

}  // namespace
}  // namespace nimbrel::terminal
