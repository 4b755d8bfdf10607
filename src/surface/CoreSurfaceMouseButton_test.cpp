/*
 * Exercises the surface's mouse button handling from outside: terminal bytes are fed in, buttons
 * go down and up at chosen cells, and results are read back from the selection, the click count,
 * clipboard writes, the io mailbox and the runtime's recorded actions. Time comes from
 * button_clock_ms, which tests set by hand or empty to make the clock fail. Count, selection and
 * modes carry over from one press to the next, so the order of calls inside a test matters.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/LogCapture.h"
#include "support/TemporaryDirectory.h"
#include "surface/TestButtons.h"
#include "surface/TestWrites.h"

namespace nimbrel::surface {
namespace {

using input::MouseButton;
using nimbrel::testing::LogCapture;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::button_clock_ms;
using testing::ButtonTest;

constexpr input::Mods shift{input::Mods::shift};
constexpr input::Mods super{input::Mods::super};
constexpr const char* row = "foo bar baz qux";

class LeftClickTest : public ButtonTest {};

// Both limits are inclusive: with cells 10 pixels wide, a press 500 ms and 10 pixels after the
// first still makes a double click, while 501 ms or 40 pixels start again at 1. A fourth quick
// press starts over too.
TEST_F(LeftClickTest, RapidPressesCountAsSingleDoubleAndTripleClicks) {
  struct Press {
    std::int64_t ms;
    std::uint16_t x;
    std::uint8_t count;
    std::optional<std::string> selected;
  };
  const struct {
    const char* name;
    std::vector<Press> presses;
  } sequences[] = {
      {"three within the interval, then a fourth",
       {{0, 5, 1, std::nullopt}, {100, 5, 2, "bar"}, {200, 6, 3, row}, {300, 5, 1, std::nullopt}}},
      {"one cell width away, at the interval's end", {{0, 5, 1, std::nullopt}, {500, 6, 2, "bar"}}},
      {"after the interval", {{0, 5, 1, std::nullopt}, {501, 5, 1, std::nullopt}}},
      {"more than a cell width away", {{0, 5, 1, std::nullopt}, {100, 9, 1, std::nullopt}}},
  };
  for (const auto& sequence : sequences) {
    SCOPED_TRACE(sequence.name);
    // The carriage return puts the cursor back at column 0, so each sequence rewrites the same
    // row.
    s.feed(std::string("\r") + row);
    select(0, 0, 2, 0);  // cleared by the first click
    // Without this, the last press of the previous sequence could pair with the first of this one.
    s.surface->mouse.left_click_count = 0;
    for (const Press& p : sequence.presses) {
      SCOPED_TRACE(p.ms);
      EXPECT_FALSE(click(p.x, 0, p.ms));
      EXPECT_EQ(s.surface->mouse.left_click_count, p.count);
      EXPECT_EQ(selectedText(), p.selected);
    }
  }
}

TEST_F(LeftClickTest, ADoubleClickTakesTheLinkUnderThePointerWhole) {
  s.feed("see https://example.com/a.b now");
  // Column 10 is a slash inside the URL, which runs from column 4 to 26.
  click(10, 0, 0);
  click(10, 0, 100);
  EXPECT_EQ(selectedText(), "https://example.com/a.b");
}

TEST_F(LeftClickTest, AClockThatFailsCountsEveryPressAsASingleClick) {
  s.feed(row);
  click(5, 0, 0);
  LogCapture log;
  // The click before left the count at 1, so a count still at 1 shows that this press was not
  // paired with it.
  button_clock_ms.reset();
  pointAt(5, 0);
  EXPECT_FALSE(press(MouseButton::left));
  EXPECT_EQ(s.surface->mouse.left_click_count, 1);
  EXPECT_THAT(log.lines(),
              Contains("error(surface): error reading time, mouse multi-click won't work err=error.Unsupported"));
}

// The click pin records the last press, on the screen it went down on.
TEST_F(LeftClickTest, APressRecordsWhereItWentDown) {
  s.feed(row);
  click(7, 2, 0);
  EXPECT_EQ(*s.surface->mouse.clickPin(), s.at(7, 2));
  // Cells are 10 by 20 pixels and the click lands in the middle of one: 7 * 10 + 5 = 75 and 2 * 20
  // + 10 = 50.
  EXPECT_EQ(s.surface->mouse.click_x, 75);
  EXPECT_EQ(s.surface->mouse.click_y, 50);
  EXPECT_EQ(s.surface->mouse.left_click_screen, terminal::ScreenKey::primary);
}

// A prompt "$ " with the command typed after it, then its output.
std::string commandWithOutput(std::string_view command, std::string_view output) {
  // OSC 133 marks the parts: A starts the prompt, B the typed command and C its output. The prompt
  // fills columns 0 and 1, so the command starts at column 2.
  return "\x1b]133;A\x1b\\$ \x1b]133;B\x1b\\" + std::string(command) + "\r\n\x1b]133;C\x1b\\" + std::string(output);
}

TEST_F(LeftClickTest, ATripleClickWithSuperSelectsTheCommandsOutput) {
  s.feed(commandWithOutput("ls", "one\r\n  two  \r\n") + commandWithOutput("pwd", "/tmp"));
  // The first command's output is on rows 1 and 2; the click on row 2 takes both and stops before
  // the next prompt on row 3.
  for (std::int64_t ms : {0, 100, 200}) click(3, 2, ms, super);
  EXPECT_EQ(selectedText(), "one\n  two  ") << "spaces are text";
}

TEST_F(LeftClickTest, ATripleClickWithSuperOnAPromptLineSelectsNothingMore) {
  s.feed(commandWithOutput("ls -l", "one\r\n"));
  click(3, 0, 0, super);
  click(3, 0, 100, super);
  ASSERT_EQ(selectedText(), "ls");
  click(3, 0, 200, super);
  EXPECT_EQ(s.surface->mouse.left_click_count, 3);
  EXPECT_EQ(selectedText(), "ls");
}

TEST_F(LeftClickTest, ATripleClickWithoutSuperTakesTheLineOfTheClickedCellsKind) {
  s.feed(commandWithOutput("ls -l", "one\r\n"));
  for (std::int64_t ms : {0, 100, 200}) click(3, 0, ms);
  // The "$ " shares the row but is marked as prompt, not input, so it stays out.
  EXPECT_EQ(selectedText(), "ls -l");
}

// The selection a click makes is copied on release, where copy-on-select says.
TEST_F(LeftClickTest, TheReleaseCopiesTheSelection) {
  s.feed(row);
  click(5, 0, 0);
  EXPECT_THAT(plainWrites(), IsEmpty());
  click(5, 0, 100);
  EXPECT_THAT(plainWrites(), ElementsAre(std::pair(Clipboard::standard, "bar")));
}

class NoCopyOnSelect : public ButtonTest {
 protected:
  // The 500 ms interval lets presses at 0 and 100 make a double click; without a selection, the
  // missing copy would prove nothing.
  NoCopyOnSelect() : ButtonTest({"--click-repeat-interval=500", "--copy-on-select=false"}) {}
};

TEST_F(NoCopyOnSelect, TheReleaseCopiesNothing) {
  s.feed(row);
  click(5, 0, 0);
  click(5, 0, 100);
  EXPECT_EQ(selectedText(), "bar");
  EXPECT_THAT(plainWrites(), IsEmpty());
}

TEST_F(LeftClickTest, TheReleaseStopsTheSelectionScrolling) {
  // Set by hand in place of a real drag. The last pop shows that the release queued the stop and
  // nothing else.
  s.surface->selection_scroll_active = true;
  pointAt(1, 1);
  release(MouseButton::left);
  const std::optional<termio::IoMessage> message = s.surface->io_mailbox.pop();
  ASSERT_TRUE(message);
  ASSERT_EQ(message->tag(), termio::IoMessage::Tag::selection_scroll);
  EXPECT_FALSE(message->selection_scroll.start);
  EXPECT_FALSE(s.surface->io_mailbox.pop());
}

TEST_F(LeftClickTest, AShiftClickAfterTheIntervalDragsTheSelectionToThePointer) {
  s.feed("some text to select");
  click(2, 0, 0);
  select(2, 0, 5, 0);
  // 1000 ms is past the interval, so the press extends the selection: it keeps its start at column
  // 2 and now ends at column 12, the space after "to". The count stays 1 because the press returns
  // before leftClick.
  button_clock_ms = 1000;
  s.surface->mouse.position = {.x = 129, .y = 10};  // far into column 12
  EXPECT_TRUE(press(MouseButton::left, shift));
  release(MouseButton::left, shift);
  EXPECT_EQ(selectedText(), "me text to ");
  EXPECT_EQ(s.surface->mouse.left_click_count, 1);
}

TEST_F(LeftClickTest, AShiftClickWithinTheIntervalIsTheNextClick) {
  s.feed(row);
  click(5, 0, 0);
  select(0, 0, 2, 0);
  // 300 ms is within the interval, so extendByShiftClick declines and leftClick runs: the count
  // becomes 2 and "bar" replaces the "foo" selected by hand.
  button_clock_ms = 300;
  EXPECT_FALSE(press(MouseButton::left, shift));
  EXPECT_EQ(s.surface->mouse.left_click_count, 2);
  EXPECT_EQ(selectedText(), "bar");
}

TEST_F(LeftClickTest, AShiftClickWithoutAClockIsAnOrdinaryClick) {
  s.feed(row);
  click(5, 0, 0);
  select(0, 0, 2, 0);
  LogCapture log;
  // With no time to compare, the extension is declined rather than failed, and the press goes on
  // as a first click, which clears "foo".
  button_clock_ms.reset();
  EXPECT_FALSE(press(MouseButton::left, shift));
  EXPECT_THAT(log.lines(), Contains("warning(surface): failed to get time, not extending selection err=error.Unsupported"));
  EXPECT_EQ(s.surface->mouse.left_click_count, 1);
  EXPECT_EQ(selectedText(), std::nullopt);
}

// A program that takes the mouse: "\x1b[?1000h" reports presses and
// releases, "\x1b[?1006h" in the sgr format.
constexpr const char* reporting = "\x1b[?1000h\x1b[?1006h";

TEST_F(LeftClickTest, AReportedPressClearsTheSelectionAndTheCount) {
  s.feed(std::string(reporting) + row);
  select(0, 0, 2, 0);
  s.surface->mouse.left_click_count = 2;
  pointAt(3, 1);
  EXPECT_TRUE(press(MouseButton::left));
  EXPECT_EQ(selectedText(), std::nullopt);
  EXPECT_EQ(s.surface->mouse.left_click_count, 0);
  EXPECT_TRUE(release(MouseButton::left));
  // SGR coordinates count from 1, so cell (3, 1) reads 4;2. The leading 0 is the left button; M
  // ends a press and m a release.
  EXPECT_EQ(testing::drainWrites(s.surface->io_mailbox), "\x1b[<0;4;2M\x1b[<0;4;2m");
}

TEST_F(LeftClickTest, ShiftGoesWithTheReportOnlyWhereTheProgramCapturesIt) {
  using enum config::MouseShiftCapture;
  const struct {
    config::MouseShiftCapture capture;
    bool reported;
  } cases[] = {{false_, false}, {never, false}, {true_, true}, {always, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.capture));
    s.surface->config.mouse_shift_capture = c.capture;
    s.feed(std::string(reporting) + "\r" + row);
    s.surface->mouse.left_click_count = 0;
    EXPECT_EQ(click(5, 0, 0, shift), c.reported);
    // Where shift stays with the user, this completes a double click. Where it is captured, it
    // gives a second pair of reports with code 4: 0 for the left button plus 4 for shift.
    click(5, 0, 100, shift);
    if (c.reported) {
      EXPECT_EQ(testing::drainWrites(s.surface->io_mailbox), "\x1b[<4;6;1M\x1b[<4;6;1m\x1b[<4;6;1M\x1b[<4;6;1m");
      EXPECT_EQ(selectedText(), std::nullopt);
    } else {
      EXPECT_EQ(testing::drainWrites(s.surface->io_mailbox), "");
      EXPECT_EQ(selectedText(), "bar");
    }
  }
}

TEST_F(LeftClickTest, WithMouseReportingOffThePressSelects) {
  s.feed(std::string(reporting) + row);
  s.surface->mouse_reporting = false;
  EXPECT_FALSE(click(5, 0, 0));
  EXPECT_EQ(s.surface->mouse.left_click_count, 1);
  EXPECT_EQ(testing::drainWrites(s.surface->io_mailbox), "");
}

TEST_F(LeftClickTest, AButtonShowsTheHiddenPointerAndRecordsItsState) {
  s.surface->mouse.hidden = true;
  pointAt(1, 1);
  // Button eight has no action of its own, so what is checked here comes from the steps that run
  // before the buttons are told apart.
  press(MouseButton::eight);
  EXPECT_FALSE(s.surface->mouse.hidden);
  const auto shown = s.runtime.actionsTagged(NIMBREL_ACTION_MOUSE_VISIBILITY);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].action.action.mouse_visibility, NIMBREL_MOUSE_VISIBLE);
  EXPECT_EQ(s.surface->mouse.button_states[std::size_t(MouseButton::eight)], input::MouseButtonState::press);
}

// A link clicked with super held opens on the release.
class LinkClickTest : public ButtonTest {
 protected:
  LinkClickTest() { s.runtime.answers[NIMBREL_ACTION_OPEN_URL] = true; }

  // Hovers the cell with super held, then clicks it; whether the release was consumed.
  bool clickLink(std::uint16_t x, std::uint32_t y) {
    // The move sets mouse_over_link, which the release checks before it tries to open a link.
    EXPECT_TRUE(s.surface->handlePointerMove(testing::button_grid.middleOf(x, y), super));
    EXPECT_TRUE(s.surface->mouse_over_link);
    pointAt(x, y);
    press(MouseButton::left, super);
    return release(MouseButton::left, super);
  }

  std::vector<std::string> opened() const {
    std::vector<std::string> urls;
    for (const auto& action : s.runtime.actionsTagged(NIMBREL_ACTION_OPEN_URL)) urls.push_back(action.texts.at(0));
    return urls;
  }
};

TEST_F(LinkClickTest, AHyperlinkOpensItsUri) {
  s.feed("\x1b]8;;https://osc.example/x\x1b\\click\x1b]8;;\x1b\\");
  EXPECT_TRUE(clickLink(2, 0));
  EXPECT_THAT(opened(), ElementsAre("https://osc.example/x"));
}

TEST_F(LinkClickTest, ARelativePathOpensInTheShellsDirectoryWhereItExists) {
  nimbrel::testing::TemporaryDirectory directory;
  std::filesystem::create_directory(directory.path() / "src");
  std::ofstream(directory.path() / "src/main.c") << "int main;\n";
  ASSERT_TRUE(s.surface->terminal.setPwd(directory.path().string()));
  s.feed("./src/main.c\r\n./src/gone.c");
  EXPECT_TRUE(clickLink(4, 0));
  EXPECT_TRUE(clickLink(4, 1));
  // The existing file opens under its full path without the "./"; the missing one falls back to
  // the text as printed.
  EXPECT_THAT(opened(), ElementsAre((directory.path() / "src/main.c").string(), "./src/gone.c"));
}

TEST_F(LinkClickTest, AnAbsolutePathOrNoDirectoryOpensTheTextUnchanged) {
  s.feed("./src/main.c\r\n/src/../main.c");
  EXPECT_TRUE(clickLink(4, 0));
  // The first click had no directory to resolve against. Now there is one, yet a path that starts
  // with a slash goes out as written, its ".." not folded into "/main.c".
  ASSERT_TRUE(s.surface->terminal.setPwd("/"));
  EXPECT_TRUE(clickLink(4, 1));
  EXPECT_THAT(opened(), ElementsAre("./src/main.c", "/src/../main.c"));
}

}  // namespace
}  // namespace nimbrel::surface
