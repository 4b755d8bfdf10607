/*
 * Drives the animation widget through its event handler and its draw call, using short frames made
 * by hand. A start or tick event writes the current frame into the widget's cells, moves the index
 * on and queues a timer for the next tick; the tests read back those three effects. Cells are
 * filled with a marker beforehand, so what was not written can be told apart. The later tests
 * cover oversized and truncated frames, keys, layout at several screen sizes and running out of
 * memory.
 */
#include "cli/Boo.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/Arena.h"
#include "support/TestAllocators.h"
#include "tui/Clock.h"
#include "tui/TestKeys.h"
#include "tui/TestScreen.h"

namespace nimbrel::cli::boo {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using tui::testing::keyOf;

constexpr tui::Style plain{.fg = tui::Color::index(7)};
// Differs from the plain style, which is what lets `shown` recognise a highlighted cell by
// comparing styles.
constexpr tui::Style lit{.fg = tui::Color::index(1), .bold = true};

// The cell that was never written.
const tui::Cell untouched{.char_ = {"?", 1}};

struct Fixture {
  explicit Fixture(std::vector<std::string_view> frame_list) : frame_list(std::move(frame_list)) {
    boo->frame_interval = 50;
    boo->default_style = plain;
    boo->highlight_style = lit;
    // `this->` matters: the parameter has the same name and is empty after the move.
    boo->frames = this->frame_list;
    boo->cells.fill(untouched);
  }

  Result<void> send(const tui::AppEvent& event) { return boo->handleEvent(context, event); }

  // The first `count` cells, each its grapheme with "*" when highlighted.
  std::vector<std::string> shown(std::size_t count) const {
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < count; ++i) {
      const tui::Cell& cell = boo->cells[i];
      // Holds for wide characters too: the markup case with 漢 passes through here and takes a
      // single cell of width 1.
      EXPECT_EQ(cell.char_.width, 1);
      texts.push_back(std::string(cell.char_.grapheme) + (cell.style == lit ? "*" : ""));
    }
    return texts;
  }

  // Declared before the widget and so destroyed after it, which keeps the frame list alive as long
  // as the widget.
  std::vector<std::string_view> frame_list;
  std::unique_ptr<Boo> boo = std::make_unique<Boo>();  // too large for the stack
  // Must stay above `commands`, which is built on it; `context` in turn refers to `commands`.
  testing::CountingAllocator allocator;
  tui::CommandList commands{allocator};
  tui::EventContext context{.commands = commands};
};

TEST(Boo, TheStartAndEachTickDrawTheNextFrameAndAskForTheNextTick) {
  Fixture fixture({"a", "b", "c"});
  std::vector<std::string> drawn;
  std::vector<int> indices;
  // Taken before the first event, so the last timer's deadline can be bounded from below.
  const std::int64_t before = tui::monotonicMilliseconds();
  ASSERT_TRUE(fixture.send(tui::Init{}));
  // The cell and index are recorded before each tick, so the rounds see the start's frame and
  // those of the first two ticks. The index names the next frame: 1 after "a", 2 after "b", back
  // to 0 after "c".
  for (int tick = 0; tick < 3; ++tick) {
    drawn.push_back(fixture.shown(1)[0]);
    indices.push_back(fixture.boo->index);
    ASSERT_TRUE(fixture.send(tui::Tick{}));
  }
  EXPECT_THAT(drawn, ElementsAre("a", "b", "c"));
  EXPECT_THAT(indices, ElementsAre(1, 2, 0));
  EXPECT_TRUE(fixture.context.redraw);
  // One timer for the start and one for each of the three ticks, including the last, whose frame
  // is not recorded.
  ASSERT_EQ(fixture.commands.items().size(), 4u);
  const auto& timer = std::get<tui::Timer>(fixture.commands.items().back());
  EXPECT_EQ(timer.widget, fixture.boo->widget());
  EXPECT_GE(timer.deadline, before + 50);
  EXPECT_LE(timer.deadline, tui::monotonicMilliseconds() + 50);
}

// The next index, 1, equals the frame count and wraps to 0 at once, so the same frame is drawn
// again and ticks are still requested.
TEST(Boo, OneFrameKeepsTheIndexAtZero) {
  Fixture fixture({"ab"});
  for (int tick = 0; tick < 3; ++tick) {
    ASSERT_TRUE(fixture.send(tui::Tick{}));
    EXPECT_EQ(fixture.boo->index, 0);
    EXPECT_THAT(fixture.shown(2), ElementsAre("a", "b"));
  }
  EXPECT_EQ(fixture.commands.items().size(), 3u);
}

// An empty list has no length to wrap the index at, so it must be passed over before the index
// moves. The timers go on regardless.
TEST(Boo, WithoutFramesTicksGoOnAndNothingIsDrawn) {
  Fixture fixture({});
  ASSERT_TRUE(fixture.send(tui::Init{}));
  ASSERT_TRUE(fixture.send(tui::Tick{}));
  EXPECT_EQ(fixture.boo->index, 0);
  EXPECT_EQ(fixture.boo->cells[0].char_.grapheme, "?");
  EXPECT_EQ(fixture.commands.items().size(), 2u);
}

TEST(Boo, ATickThatCannotBeAskedForFailsAfterTheFrameIsDrawn) {
  Fixture fixture({"a", "b"});
  testing::FailingAllocator failing(1);
  // A list of its own on the failing allocator, in place of the fixture's, so that queuing the
  // timer is what fails.
  tui::CommandList commands{failing};
  tui::EventContext context{.commands = commands};
  // Fixes the order inside the handler: the cells are drawn and the index moved before the timer
  // is queued. The error therefore leaves "a" on show and index 1, with no tick pending.
  EXPECT_EQ(fixture.boo->handleEvent(context, tui::Init{}), fail(Error::OutOfMemory));
  EXPECT_THAT(fixture.shown(1), ElementsAre("a"));
  EXPECT_EQ(fixture.boo->index, 1);
  EXPECT_TRUE(commands.empty());
}

struct MarkupCase {
  const char* name;
  std::string_view frame;
  // Each list ends in "?", the marker, to show that nothing was written past the expected cells.
  std::vector<std::string> cells;
};

TEST(Boo, MarkupHighlightsRunsAndTakesNoCells) {
  // Tag names do not matter: a tag starts a highlighted run and one beginning with a slash ends
  // it. A newline ends the run as well but takes no cell and does not skip to the next row, so in
  // the second case "d" lands in the third cell. The \x80 literal is broken off because "a" would
  // be read as another hex digit.
  const MarkupCase cases[] = {
      {"a closed run", "a<b>cd</b>e", {"a", "c*", "d*", "e", "?"}},
      {"the run ends with its line", "a<b>c\nd<x>e", {"a", "c*", "d", "e*", "?"}},
      {"a tag's characters are skipped", "<long tag>x</also long>y", {"x*", "y", "?"}},
      {"several bytes make one character", "é<b>漢</b>", {"é", "漢*", "?"}},
      {"a byte that starts no sequence", "\x80" "a", {"\x80", "a", "?"}},
  };
  for (const MarkupCase& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture fixture({c.frame});
    ASSERT_TRUE(fixture.send(tui::Init{}));
    EXPECT_THAT(fixture.shown(c.cells.size()), ElementsAreArray(c.cells));
  }
}

// The second frame writes only its one cell, and "b" and "c" remain from the first. A frame must
// fill the whole grid to erase the one before it.
TEST(Boo, CellsAfterTheLastWrittenKeepWhatTheyHeld) {
  Fixture fixture({"abc", "x"});
  ASSERT_TRUE(fixture.send(tui::Init{}));
  ASSERT_TRUE(fixture.send(tui::Tick{}));
  EXPECT_THAT(fixture.shown(4), ElementsAre("x", "b", "c", "?"));
}

// The frame's bytes in a block of exactly their size, so that a read past
// them is a fault under the address sanitizer.
struct ExactFrame {
  explicit ExactFrame(const std::string& text) : bytes(new char[text.size()]), size(text.size()) {
    // Copies exactly `size` bytes and adds no terminator, which would be one byte too many for the
    // block.
    text.copy(bytes.get(), size);
  }
  std::string_view view() const { return {bytes.get(), size}; }
  std::unique_ptr<char[]> bytes;
  std::size_t size;
};

TEST(Boo, AFrameLargerThanTheAnimationStopsAtItsEdge) {
  std::string lines;
  // Letters repeat every 26 lines, so line index 40, the last that fits, is 40 % 26 = 14, an "O".
  // A "P" in the last cell would mean that the extra line had been drawn.
  for (int line = 0; line < 42; ++line) lines += std::string(100, char('A' + line % 26)) + "\n";
  const ExactFrame too_many_lines(lines);
  // 50 characters more than a row holds, with a further line after them.
  const ExactFrame too_long_a_line(std::string(150, 'x') + "\nyz");
  for (const ExactFrame* frame : {&too_many_lines, &too_long_a_line}) {
    Fixture fixture({frame->view()});
    ASSERT_TRUE(fixture.send(tui::Init{}));
    // The fields after the cells are untouched.
    EXPECT_EQ(fixture.boo->frame_interval, 50u);
    EXPECT_EQ(fixture.boo->index, 0);
    EXPECT_EQ(fixture.boo->default_style, plain);
    for (const tui::Cell& cell : fixture.boo->cells) {
      // Marker cells point at a literal, not into the frame, so the address checks do not apply to
      // them.
      if (cell.char_.grapheme == "?") continue;
      EXPECT_GE(cell.char_.grapheme.data(), frame->bytes.get());
      // Equality is allowed, as a grapheme may end exactly where the frame does.
      EXPECT_LE(cell.char_.grapheme.data() + cell.char_.grapheme.size(), frame->bytes.get() + frame->size);
    }
  }
  Fixture full({too_many_lines.view()});
  ASSERT_TRUE(full.send(tui::Init{}));
  EXPECT_EQ(full.boo->cells.back().char_.grapheme, "O");  // line 41 of 41
  Fixture cut({too_long_a_line.view()});
  ASSERT_TRUE(cut.send(tui::Init{}));
  // Cell 100 is the first of the second row. Neither the surplus x's nor the line after them may
  // reach it.
  EXPECT_EQ(cut.shown(101).back(), "?");
}

TEST(Boo, ACharacterCutByTheFrameEndTakesTheBytesLeft) {
  // F0 announces a four-byte sequence, but only two bytes are there.
  const ExactFrame truncated(std::string("ab\xf0\x9f"));
  Fixture fixture({truncated.view()});
  ASSERT_TRUE(fixture.send(tui::Init{}));
  EXPECT_THAT(fixture.shown(4), ElementsAre("a", "b", "\xf0\x9f", "?"));
  // The third cell's two bytes end exactly at the end of the block, so nothing beyond the frame
  // was taken in.
  EXPECT_EQ(fixture.boo->cells[2].char_.grapheme.data() + 2, truncated.bytes.get() + truncated.size);
}

TEST(Boo, CtrlCAndEscapeQuitOtherKeysChangeNothing) {
  struct KeyCase {
    const char* name;
    tui::Key key;
    bool quits;
  };
  // Caps lock is ignored when a key is matched, but shift is not, so shift with escape does not
  // quit.
  const KeyCase cases[] = {
      {"ctrl+c", keyOf('c', tui::Key::ctrl), true},
      {"escape", keyOf(0x1B), true},
      {"escape with caps lock", keyOf(0x1B, tui::Key::caps_lock), true},
      {"c", keyOf('c', 0, "c"), false},
      {"ctrl+d", keyOf('d', tui::Key::ctrl), false},
      {"shift+escape", keyOf(0x1B, tui::Key::shift), false},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture fixture({"a", "b"});
    ASSERT_TRUE(fixture.send(tui::KeyPress{c.key}));
    EXPECT_EQ(fixture.context.quit, c.quits);
    EXPECT_FALSE(fixture.context.redraw);
    // Only the start and the ticks queue timers; keys leave the animation's pace alone, even the
    // two that quit.
    EXPECT_TRUE(fixture.commands.empty());
    EXPECT_EQ(fixture.boo->index, 0);
    EXPECT_EQ(fixture.boo->cells[0].char_.grapheme, "?");
  }
}

struct LayoutCase {
  std::uint16_t width, height;
  bool animation;
  tui::Point origin;
  tui::Size child_size;
};

TEST(Boo, DrawsTheAnimationCentredOrTheMessage) {
  // Origins are half the free space, rounded down: at 121 by 50, (121 - 100) / 2 = 10 and (50 -
  // 41) / 2 = 4. One column or row too few switches to the message, 34 characters on one line,
  // which gives (99 - 34) / 2 = 32. At width 20 it wraps to 17 by 2 and starts at 1, 1.
  const LayoutCase cases[] = {
      {100, 41, true, {0, 0}, {100, 41}},
      {121, 50, true, {10, 4}, {100, 41}},
      {99, 41, false, {32, 20}, {34, 1}},
      {100, 40, false, {33, 19}, {34, 1}},
      {20, 5, false, {1, 1}, {17, 2}},  // "Screen must be at" / "least 100w x 41h"
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.width) + "x" + ::testing::PrintToString(c.height));
    Fixture fixture({"a"});
    // Supplies the memory for the surface's children, so it is declared first and outlives the
    // surface.
    config::Arena frame;
    const Result<tui::Surface> surface =
        fixture.boo->draw({.allocator = frame, .max_width = c.width, .max_height = c.height});
    ASSERT_TRUE(surface);
    EXPECT_EQ(surface->widget, fixture.boo->widget());
    EXPECT_EQ(surface->size.width, c.width);
    EXPECT_EQ(surface->size.height, c.height);
    // The outer surface has no cells of its own; everything visible comes from its single child.
    EXPECT_TRUE(surface->cells.empty());
    ASSERT_EQ(surface->children.size(), 1u);
    const tui::SubSurface& child = surface->children[0];
    EXPECT_EQ(child.origin, c.origin);
    EXPECT_EQ(child.z_index, 0);
    EXPECT_EQ(child.surface.size.width, c.child_size.width);
    EXPECT_EQ(child.surface.size.height, c.child_size.height);
    if (c.animation) {
      EXPECT_EQ(child.surface.widget, fixture.boo->widget());
      EXPECT_EQ(child.surface.widget.event_handler, fixture.boo->widget().event_handler);
      // The child points at the widget's own cells without copying the 4100 of them, so the
      // surface must not outlive the widget.
      EXPECT_EQ(child.surface.cells.data(), fixture.boo->cells.data());  // shared
    } else {
      EXPECT_EQ(child.surface.widget, fixture.boo->message.widget());
    }
  }
}

TEST(Boo, TheMessageIsDrawnCentredOnTheScreen) {
  Fixture fixture({"a"});
  config::Arena frame;
  tui::testing::TestScreen screen(20, 5);
  // A background that is not blank shows which cells the rendering leaves alone.
  tui::Window::of(screen.screen).fill({.char_ = {"~", 1}});
  Result<tui::Surface> surface = fixture.boo->draw({.allocator = frame, .max_width = 20, .max_height = 5});
  ASSERT_TRUE(surface);
  // The message box is 17 wide and starts at column 1, leaving two columns on its right. Its
  // second line has 16 characters, so a padding blank shows as the last dot there.
  surface->render(tui::Window::of(screen.screen), fixture.boo->widget());
  // The message's blanks show as ".".
  EXPECT_THAT(screen.rows(), ElementsAre("~~~~~~~~~~~~~~~~~~~~", "~Screen.must.be.at~~", "~least.100w.x.41h.~~",
                                         "~~~~~~~~~~~~~~~~~~~~", "~~~~~~~~~~~~~~~~~~~~"));
}

TEST(Boo, DrawingFailsWhenTheFrameMemoryRunsOut) {
  Fixture fixture({"a"});
  // Width 100 takes the animation's path and 20 the message's, so both are made to fail at their
  // first allocation.
  for (const std::uint16_t width : {std::uint16_t(100), std::uint16_t(20)}) {
    testing::FailingAllocator failing(1);
    const Result<tui::Surface> surface = fixture.boo->draw({.allocator = failing, .max_width = width, .max_height = 41});
    ASSERT_FALSE(surface);
    EXPECT_EQ(surface.error(), Error::OutOfMemory);
  }
}

}  // namespace
}  // namespace nimbrel::cli::boo
