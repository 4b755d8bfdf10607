// The io thread's messages over a pseudo-terminal pair. Messages are carried
// out in order, so a reply that must not come is shown absent by the one
// sent after it arriving first.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "terminal/Screen.h"
#include "termio/IoThread.h"
#include "termio/TestIoStream.h"
#include "termio/TestPtyPair.h"

namespace nimbrel::termio {
namespace {

using testing::eventually;
using testing::IoThreadFixture;

// Drives the message handling from both ends: a test sends messages as the application would and
// reads or writes the slave as the child would. The two ways in are not ordered against each
// other, so a test that switches a mode from the slave waits with eventually until the terminal
// shows it before it sends the message that depends on it. Terminal state is read under
// renderer_state, because the fixture's threads may be changing it meanwhile.
bool modeOn(IoThreadFixture& t, terminal::Mode mode) {
  std::lock_guard lock(t.renderer_state);
  return t.terminal.modes.get(mode);
}

TEST(IoThreadMessages, ColorSchemeReportsOnlyWhenAskedOrForced) {
  IoThreadFixture t;
  ASSERT_GE(t.slave, 0);
  t.send(IoMessage{.color_scheme_report = {.force = false}});
  t.send(IoMessage{.color_scheme_report = {.force = true}});
  t.send(IoMessage{.size_report = {.kind = SizeReport::csi_16_t}});
  // Nine bytes of colour report and ten of size report. Had the unforced request been answered, a
  // second colour report would stand where the size report is expected.
  EXPECT_EQ(escaped(t.readSlave(19)), "ESC[?997;2nESC[6;20;10t") << "light, and only the forced one";
  t.writeSlave("\x1b[?2031h");
  ASSERT_TRUE(eventually([&] { return modeOn(t, terminal::Mode::report_color_scheme); }));
  t.send(IoMessage{.color_scheme_report = {.force = false}});
  EXPECT_EQ(escaped(t.readSlave(9)), "ESC[?997;2n");
}

TEST(IoThreadMessages, AConfigurationChangeIsTakenOverAndReported) {
  IoThreadFixture t;
  ASSERT_GE(t.slave, 0);
  // The second sequence sets palette entry 1 from the program's side, which the new configuration
  // must leave alone.
  t.writeSlave("\x1b[?2031h\x1b]4;1;rgb:01/02/03\x1b\\");
  ASSERT_TRUE(eventually([&] { return modeOn(t, terminal::Mode::report_color_scheme); }));
  auto* config = *heapAllocator().create<DerivedConfig>();
  config->arena.reset(*heapAllocator().create<config::Arena>(heapAllocator()));
  config->arena.get_deleter() = {&heapAllocator()};
  // Copied into the configuration's own arena, so the text lives as long as the configuration it
  // is moved with.
  config->enquiry_response = *config::copyText(*config->arena, "answer");
  config->color_scheme = config::ConditionalTheme::dark;
  config->cursor_style = terminal::CursorShape::bar;
  config->palette.fill({9, 9, 9});
  config->foreground = {1, 1, 1};
  t.send(IoMessage{.change_config = {.allocator = &heapAllocator(), .config = config}});
  EXPECT_EQ(escaped(t.readSlave(9)), "ESC[?997;1n") << "reported from the io thread itself";
  // The child's enquiry byte is answered with the new text, which shows that the stream handler
  // works from the new configuration too.
  t.writeSlave("\x05");
  EXPECT_EQ(t.readSlave(6), "answer");

  std::lock_guard lock(t.renderer_state);
  const terminal::ColorSet& colors = t.terminal.colors;
  EXPECT_EQ(colors.default_palette[1], (terminal::Rgb{9, 9, 9}));
  EXPECT_EQ(colors.palette[1], (terminal::Rgb{1, 2, 3})) << "the program's colour stays";
  EXPECT_EQ(colors.palette[2], (terminal::Rgb{9, 9, 9}));
  EXPECT_EQ(colors.foreground.default_value, (terminal::Rgb{1, 1, 1}));
  EXPECT_EQ(t.terminal.screen().cursor.shape, terminal::CursorShape::bar);
  EXPECT_TRUE(t.terminal.screen().kitty_images.accepted_media.file);
}

TEST(IoThreadMessages, FocusIsReportedOnlyWhileAskedFor) {
  IoThreadFixture t;
  ASSERT_GE(t.slave, 0);
  t.send(IoMessage{.focused = {.focused = false}});
  // Messages are handled in order: once this arrives, the focus loss above
  // was handled while the mode was still off, and reported nothing.
  t.send("-");
  ASSERT_EQ(t.readSlave(1), "-");
  t.writeSlave("\x1b[?1004h");
  ASSERT_TRUE(eventually([&] { return modeOn(t, terminal::Mode::focus_event); }));
  // Turning the mode on reports the focus the terminal has at once.
  t.send(IoMessage{.focused = {.focused = true}});
  t.send(IoMessage{.focused = {.focused = false}});
  // Three reports of three bytes: the first from switching the mode on, the other two from the
  // messages.
  EXPECT_EQ(escaped(t.readSlave(9)), "ESC[IESC[IESC[O");
}

TEST(IoThreadMessages, ClearScreenKeepsTheCursorRowAndBelow) {
  IoThreadFixture t;
  ASSERT_GE(t.slave, 0);
  t.writeSlave("one\r\ntwo\r\nthree\r\nfour\r\nfive");
  ASSERT_TRUE(eventually([&] { return t.row(4) == "five"; }));
  t.send(IoMessage{.clear_screen = {.history = false}});
  // The cursor stood on row 4 with no prompt marked, so the four rows above are erased and "five"
  // moves to the top.
  ASSERT_TRUE(eventually([&] { return t.row(0) == "five"; }));
  EXPECT_EQ(t.row(1), "");
  std::lock_guard lock(t.renderer_state);
  EXPECT_EQ(t.terminal.screen().cursor.y, 0);
}

TEST(IoThreadMessages, ClearScreenAtAPromptAsksTheShellToRedraw) {
  IoThreadFixture t;
  ASSERT_GE(t.slave, 0);
  // The OSC 133;A mark makes the second row a prompt, which leads clearScreen to the full erase
  // and the form feed.
  t.writeSlave("out\r\n\x1b]133;A\x07$ ");
  ASSERT_TRUE(eventually([&] { return t.row(1) == "$"; }));
  t.send(IoMessage{.clear_screen = {.history = true}});
  EXPECT_EQ(escaped(t.readSlave(1)), "\\x0c");
  // No wait is needed: the display is erased before the form feed is queued, so its arrival means
  // row 0 is already empty.
  EXPECT_EQ(t.row(0), "");
}

TEST(IoThreadMessages, ClearScreenLeavesTheAlternateScreenAlone) {
  IoThreadFixture t;
  ASSERT_GE(t.slave, 0);
  t.writeSlave("\x1b[?1049hup\r\nthere");
  ASSERT_TRUE(eventually([&] { return t.row(1) == "there"; }));
  t.send(IoMessage{.clear_screen = {.history = true}});
  t.send(IoMessage{.size_report = {.kind = SizeReport::csi_16_t}});
  // The size report comes first, so no form feed was sent, and the clear request has been handled
  // by the time the row is checked.
  ASSERT_EQ(escaped(t.readSlave(10)), "ESC[6;20;10t");
  EXPECT_EQ(t.row(0), "up");
}

TEST(IoThreadMessages, SelectionScrollTicksUntilStopped) {
  IoThreadFixture t;
  ASSERT_GE(t.slave, 0);
  std::vector<bool> ticks;
  const auto take = [&] {
    while (const std::optional<AppMessage> message = t.app_mailbox.pop()) {
      ticks.push_back(message->payload.surface_message.message.payload.selection_scroll_tick);
    }
  };
  t.send(IoMessage{.selection_scroll = {.start = true}});
  ASSERT_TRUE(eventually([&] { take(); return ticks.size() >= 3; }));
  t.send(IoMessage{.selection_scroll = {.start = false}});
  // Stopping does not cancel the timer. The tick still due carries false and is the last one, so
  // each tick before it must be true.
  ASSERT_TRUE(eventually([&] { take(); return !ticks.back(); }));
  EXPECT_THAT(std::vector(ticks.begin(), ticks.end() - 1), ::testing::Each(true));
}

}  // namespace
}  // namespace nimbrel::termio
