/*
 * Tests the arrow presses counted for a click on a command line, over a table of screens built
 * from the bytes a shell would send. Helpers compose prompt marks, input and cursor moves; each
 * case feeds them to a new terminal, pins the clicked cell and compares the counts for both
 * directions. The prompt fills columns 0 and 1, so the input starts at column 2.
 */
#include <gtest/gtest.h>

#include <string>

#include "terminal/TestStream.h"

namespace nimbrel::terminal {
namespace {

using Moves = Screen::ArrowMoves;

// For "B" this gives ESC ] 133 ; B followed by the string terminator, ESC and a backslash.
std::string osc133(std::string_view body) { return "\x1b]133;" + std::string(body) + "\x1b\\"; }
// The cursor to column x, row y of the screen, both from 0.
std::string cursorTo(std::uint16_t x, std::uint16_t y) {
  // The sequence counts from 1 and puts the row first: column 5 of row 0 becomes ESC [ 1 ; 6 H.
  return "\x1b[" + std::to_string(y + 1) + ";" + std::to_string(x + 1) + "H";
}

// A prompt "$ " taking arrows for clicks, and its input.
std::string command(std::string_view input, std::string_view click = "cl=line") {
  // The B mark ends the prompt, so the text after it counts as input and "$ " does not.
  return osc133("A;" + std::string(click)) + "$ " + osc133("B") + std::string(input);
}

struct At {
  std::uint16_t x;
  std::uint16_t y;
};

struct Case {
  const char* name;
  std::uint16_t cols;
  std::string screen;  // what the shell wrote, the cursor's move last
  At click;
  // A direction left out of the initializer is 0.
  Moves moves;
};

// With 10 columns, "$ abcdefgh" fills row 0 and "ijkl" wraps to row 1. From (8, 0) to (2, 1) the
// walk passes columns 8 and 9, then 0 and 1: 4 to the right. From (2, 1) back to (3, 0) it passes
// 2 cells of row 1 and columns 9 to 3 of row 0: 9 to the left.
const Case cases[] = {
    {"rightwards along the input", 20, command("abcdefgh") + cursorTo(5, 0), {8, 0}, {.right = 3}},
    {"leftwards to the input's start", 20, command("abcdefgh") + cursorTo(5, 0), {2, 0}, {.left = 3}},
    {"on the prompt, to the input's start", 20, command("abcdefgh") + cursorTo(5, 0), {0, 0}, {.left = 3}},
    {"on the cursor's own cell", 20, command("abcdefgh") + cursorTo(5, 0), {5, 0}, {}},
    {"past the end, the cursor on the last character", 20, command("abcdefgh") + cursorTo(9, 0), {15, 0},
     {.right = 1}},
    {"past the end, the cursor after the input", 20, command("abcdefgh"), {15, 0}, {}},
    {"back from after the input", 20, command("abcdefgh"), {4, 0}, {.left = 6}},
    {"a shell taking click reports", 20, command("abcdefgh", "click_events=1") + cursorTo(5, 0), {8, 0}, {}},
    {"the cursor in output, on an input cell", 20, command("abcdefgh") + osc133("C") + cursorTo(5, 0), {8, 0},
     {.right = 3}},
    {"the cursor in output, off the input", 20, command("abcdefgh") + osc133("C") + cursorTo(15, 0), {5, 0}, {}},
    {"across a soft wrap rightwards", 10, command("abcdefghijkl") + cursorTo(8, 0), {2, 1}, {.right = 4}},
    {"across a soft wrap leftwards", 10, command("abcdefghijkl") + cursorTo(2, 1), {3, 0}, {.left = 9}},
    {"past the end of a wrapped input", 10, command("abcdefghijkl") + cursorTo(3, 1), {8, 1}, {.right = 1}},
    {"a line break ends the walk rightwards", 20, command("ab\r\ncd") + cursorTo(3, 0), {1, 1}, {.right = 1}},
    {"a line break ends the walk leftwards", 20, command("ab\r\ncd") + cursorTo(1, 1), {0, 0}, {.left = 1}},
};

TEST(ScreenPromptArrows, CountTheInputCellsPassedOver) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // No case writes more than two rows, so nothing scrolls and the table's row numbers stay those
    // of the active area.
    StreamTerminal terminal(c.cols, 4);
    terminal.feed(c.screen);
    Screen& screen = terminal.screen();
    const Pin click = *screen.pages.pin({point::Tag::active, c.click.x, c.click.y});
    const Moves moves = screen.promptArrowMoves(click);
    EXPECT_EQ(moves.left, c.moves.left);
    EXPECT_EQ(moves.right, c.moves.right);
  }
}

}  // namespace
}  // namespace nimbrel::terminal
