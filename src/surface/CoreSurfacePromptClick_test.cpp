/*
 * Feeds a terminal the prompt marks a shell would print, clicks on a cell, and compares the
 * messages queued for the shell with the expected bytes. Most behaviour sits in one table of cases
 * run through PromptClicks; the tests after it cover read-only surfaces, selections, a prompt that
 * cannot be found and the report encoder. The order in a test is feed, click, then takeWrites,
 * which empties the mailbox so that a second round starts from nothing.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <mutex>
#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "surface/TestMouse.h"
#include "surface/TestSurface.h"
#include "surface/TestWrites.h"

namespace nimbrel::surface {
namespace {

using IoTag = termio::IoMessage::Tag;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The pixel geometry clicks are computed from. The fixture gives the surface the same size, or a
// pixel position would convert to another cell.
constexpr testing::CellGrid grid{.cols = 20, .rows = 6, .cell_width = 10, .cell_height = 20, .padding = 4};

// One io write: whether its bytes travel inside the message, and the bytes.
struct Write {
  // True for write_small, whose bytes sit in the message itself; false for write_alloc, whose
  // bytes are owned and must be freed.
  bool inline_;
  std::string bytes;
  friend bool operator==(const Write&, const Write&) = default;
};

void PrintTo(const Write& write, std::ostream* out) {
  *out << (write.inline_ ? "inline " : "owned ") << ::testing::PrintToString(write.bytes);
}

Write small(std::string bytes) { return {true, std::move(bytes)}; }

// The io messages queued so far, taken off the mailbox and freed; each must be a write.
std::vector<Write> takeWrites(CoreSurface& surface) {
  std::vector<Write> writes;
  while (const std::optional<termio::IoMessage> message = surface.io_mailbox.pop()) {
    EXPECT_TRUE(message->tag() == IoTag::write_small || message->tag() == IoTag::write_alloc)
        << "not a write of its own bytes: tag " << int(message->tag());
    // The bytes are copied out before dispose, which may free the storage they are read from.
    writes.push_back({message->tag() == IoTag::write_small, testing::writtenBy(*message)});
    termio::dispose(*message);
  }
  return writes;
}

std::string osc133(std::string_view body) { return "\x1b]133;" + std::string(body) + "\x1b\\"; }
// Takes zero-based cells, while the escape sequence counts from one and puts the row first:
// cursorTo(5, 0) gives "\x1b[1;6H".
std::string cursorTo(std::uint16_t x, std::uint16_t y) {
  return "\x1b[" + std::to_string(y + 1) + ";" + std::to_string(x + 1) + "H";
}
// A prompt "$ " announcing how it takes clicks, and its input.
std::string command(std::string_view input, std::string_view click = "cl=line") {
  // The A mark opens the prompt and B the input. "$ " fills columns 0 and 1, so on a fresh row the
  // input starts at column 2.
  return osc133("A;" + std::string(click)) + "$ " + osc133("B") + std::string(input);
}
std::string times(std::string_view sequence, std::size_t count) {
  std::string bytes;
  for (std::size_t i = 0; i < count; ++i) bytes += sequence;
  return bytes;
}

class PromptClickTest : public ::testing::Test {
 protected:
  explicit PromptClickTest(std::vector<std::string_view> arguments = {})
      : s(grid.cols, grid.rows, std::move(arguments)) {
    s.surface->size = grid.size();
  }

  // A left release in the middle of viewport cell (x, y): whether it was a prompt click.
  bool clickAt(std::uint16_t x, std::uint16_t y) {
    s.surface->mouse.position = grid.middleOf(x, y);
    // promptClick does not lock by itself: it reads the terminal and queues its write as one whose
    // caller already holds this mutex.
    const std::lock_guard lock(s.surface->renderer_state_mutex);
    return s.surface->promptClick();
  }

  TestSurface s;
};

struct Case {
  const char* name;
  std::string screen;  // what the shell wrote, the cursor's move last
  std::uint16_t x, y;  // the click's viewport cell
  bool handled;
  // Left empty when nothing is to be sent, which can also be so for a handled click, as when the
  // cursor is already where the click would move it.
  std::vector<Write> writes = {};
  std::vector<std::string_view> arguments = {};
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class PromptClicks : public PromptClickTest, public ::testing::WithParamInterface<Case> {
 protected:
  // The surface is configured when it is built, so the case's arguments have to reach the base
  // constructor.
  PromptClicks() : PromptClickTest(GetParam().arguments) {}
};

TEST_P(PromptClicks, SendTheShellItsCursorMovesInOneWrite) {
  const Case& c = GetParam();
  s.feed(c.screen);
  EXPECT_EQ(clickAt(c.x, c.y), c.handled);
  EXPECT_EQ(takeWrites(*s.surface), c.writes);
}

const std::string right = "\x1b[C";
const std::string left = "\x1b[D";
constexpr bool handled = true;
constexpr bool not_handled = false;

// In the usual case "abcdefgh" fills columns 2 to 9 and the cursor is put on 5. A click on 8 sends
// three rights; one on 2, or on the prompt text at 0, sends three lefts, as the input starts at 2.
// A click on a later row goes to column 10, just past the input, with five rights. Reports count
// from one, so cell (0, 3) becomes "1;4". The wrapped input leaves the cursor after its 70 cells,
// so going back to the first takes 70 lefts.
INSTANTIATE_TEST_SUITE_P(
    Cases, PromptClicks,
    ::testing::Values(
        Case{"RightAlongTheInput", command("abcdefgh") + cursorTo(5, 0), 8, 0, handled, {small(times(right, 3))}},
        Case{"RightWithCursorKeys", "\x1b[?1h" + command("abcdefgh") + cursorTo(5, 0), 8, 0, handled,
             {small(times("\x1bOC", 3))}},
        Case{"LeftToTheInputStart", command("abcdefgh") + cursorTo(5, 0), 2, 0, handled, {small(times(left, 3))}},
        Case{"LeftWithCursorKeys", "\x1b[?1h" + command("abcdefgh") + cursorTo(5, 0), 2, 0, handled,
             {small(times("\x1bOD", 3))}},
        Case{"OnThePromptText", command("abcdefgh") + cursorTo(5, 0), 0, 0, handled, {small(times(left, 3))}},
        Case{"PastTheEndFromTheLastCharacter", command("abcdefgh") + cursorTo(9, 0), 15, 0, handled,
             {small(right)}},
        Case{"PastTheEndFromAfterTheInput", command("abcdefgh"), 15, 0, handled},
        Case{"ALaterRowGoesToTheEndOfTheInput", command("abcdefgh") + cursorTo(5, 0), 3, 4, handled,
             {small(times(right, 5))}},
        Case{"ClickReport", "a\r\nb\r\nc\r\n" + command("ls", "click_events=1"), 0, 3, handled,
             {small("\x1b[<0;1;4M")}},
        Case{"ClickReportIgnoresTheArrows", "\x1b[?1h" + command("ls -la", "click_events=1"), 6, 0, handled,
             {small("\x1b[<0;7;1M")}},
        // 70 cells of input over four rows, crossed in one owned write.
        Case{"AcrossAWrappedCommandLine", command(std::string(70, 'x')), 2, 0, handled,
             {{false, times(left, 70)}}},
        Case{"ARowAboveThePrompt", "a\r\nb\r\n" + command("abcdefgh") + cursorTo(5, 2), 3, 1, not_handled},
        Case{"NoClickHandlingAnnounced", osc133("A") + "$ " + osc133("B") + "abcdefgh" + cursorTo(5, 0), 8, 0,
             not_handled},
        Case{"TheCursorInTheOutput", command("ls") + "\r\n" + osc133("C") + "out", 4, 0, not_handled},
        Case{"TheAlternateScreen", "\x1b[?1049h" + command("abcdefgh") + cursorTo(5, 0), 8, 0, not_handled},
        Case{"CursorClickToMoveOff", command("abcdefgh") + cursorTo(5, 0), 8, 0, not_handled, {},
             {"--cursor-click-to-move=false"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The click still counts as handled, since promptClick returns true whether or not the queue drops
// the write. The first half takes the arrow path, the second the report path.
TEST_F(PromptClickTest, ReadOnlyTakesTheClickAndWritesNothing) {
  s.feed(command("abcdefgh") + cursorTo(5, 0));
  s.surface->readonly = true;
  EXPECT_TRUE(clickAt(8, 0));
  EXPECT_THAT(takeWrites(*s.surface), IsEmpty());

  // Clears the screen and homes the cursor, so that the new prompt, which asks for reports, starts
  // on the top row.
  s.feed("\x1b[2J\x1b[H" + command("ls", "click_events=1"));
  EXPECT_TRUE(clickAt(0, 3));
  EXPECT_THAT(takeWrites(*s.surface), IsEmpty());
}

TEST_F(PromptClickTest, NoPromptClickOverASelection) {
  s.feed(command("abcdefgh") + cursorTo(5, 0));
  ASSERT_TRUE(s.screen().select(terminal::Selection::untracked(s.at(2, 0), s.at(4, 0), false)));
  EXPECT_FALSE(clickAt(8, 0));
  EXPECT_THAT(takeWrites(*s.surface), IsEmpty());
}

TEST_F(PromptClickTest, ACursorAtAnUnmarkedPromptIsLoggedAndLeft) {
  // The end of input at column 0 takes the prompt mark off the row, and the
  // input that follows finds no prompt above it.
  s.feed(osc133("A;cl=line") + osc133("C") + osc133("B") + "abc");
  // Has to exist before the click, to catch the warning it logs.
  const nimbrel::testing::LogCapture captured;
  EXPECT_FALSE(clickAt(1, 0));
  EXPECT_THAT(captured.lines(), ElementsAre("warning(surface): cursor is at prompt but no prompt found"));
  EXPECT_THAT(takeWrites(*s.surface), IsEmpty());
}

TEST(EncodePromptClick, WritesTheReportOrFailsWhenItDoesNotFit) {
  std::array<char, 38> buffer{};
  EXPECT_EQ(*CoreSurface::encodePromptClick(buffer, 1, 4), "\x1b[<0;1;4M");
  // The largest values for both numbers make the longest report, 17 bytes, well within the buffer.
  EXPECT_EQ(*CoreSurface::encodePromptClick(buffer, 65535, 65535), "\x1b[<0;65535;65535M");
  std::array<char, 8> short_buffer{};
  // "\x1b[<0;10;10M" takes 11 bytes, so it runs out of room in 8 and the writer's error is passed
  // on.
  const Result<std::string_view> failed = CoreSurface::encodePromptClick(short_buffer, 10, 10);
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error(), Error::OutOfMemory);
}

}  // namespace
}  // namespace nimbrel::surface
