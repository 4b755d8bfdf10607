/*
 * Runs selectLine over a table of printed texts and compares the ends it returns with expected
 * cells. Each case gets a new terminal, into which its pieces of text are fed in order, each under
 * its own semantic kind. Pins and expected ends are screen coordinates counted from 0.
 */
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "terminal/TestStream.h"

namespace nimbrel::terminal {
namespace {

// Semantic content kinds of printed cells.
constexpr std::uint8_t output = 0;
constexpr std::uint8_t input = 1;
constexpr std::uint8_t prompt = 2;

struct Printed {
  std::uint8_t kind;
  std::string_view text;
};

struct At {
  std::uint16_t x;
  std::uint32_t y;
};

constexpr char32_t space = U' ';
// Cases hold only a span over this array, so it has to outlive the table.
constexpr std::array<char32_t, 1> spaces{space};

struct Case {
  const char* name;
  std::vector<Printed> printed;
  At pin;
  // No value leaves the line untrimmed, up to the last column of its last row. An empty list still
  // trims cells without text: "hello" would end at column 9 with the first and at column 4 with
  // the second.
  std::optional<std::span<const char32_t>> whitespace;
  bool boundary;
  // No value means that trimming leaves nothing to select.
  std::optional<std::pair<At, At>> line;
};

// On a screen of 10 columns.
const std::vector<Case> cases{
    {"a line soft-wrapped over three rows, from its second row",
     {{output, "abcdefghijklmnopqrstuvwxy"}}, {3, 1}, std::nullopt, false, {{{0, 0}, {9, 2}}}},
    {"a line ended by a line feed", {{output, "hello\r\nworld"}}, {1, 1}, std::nullopt, false, {{{0, 1}, {9, 1}}}},
    {"a line below a wrapped one", {{output, "abcdefghijkl\r\nxyz"}}, {1, 2}, std::nullopt, false, {{{0, 2}, {9, 2}}}},
    {"the command after a prompt", {{prompt, "$ "}, {input, "ls -la"}}, {3, 0}, std::nullopt, true,
     {{{2, 0}, {7, 0}}}},
    {"the prompt before a command", {{prompt, "$ "}, {input, "ls -la"}}, {0, 0}, std::nullopt, true,
     {{{0, 0}, {1, 0}}}},
    {"without the boundary, prompt and command together", {{prompt, "$ "}, {input, "ls -la"}}, {3, 0},
     std::nullopt, false, {{{0, 0}, {9, 0}}}},
    {"a command wrapped to the next row", {{prompt, "$ "}, {input, "0123456789abc"}}, {1, 1}, std::nullopt, true,
     {{{2, 0}, {4, 1}}}},
    {"a command starting a row after a full prompt row", {{prompt, "12345678$ "}, {input, "ab"}}, {1, 1},
     std::nullopt, true, {{{0, 1}, {1, 1}}}},
    {"a command filling its row before a prompt", {{input, "0123456789"}, {prompt, "X"}}, {3, 0}, std::nullopt,
     true, {{{0, 0}, {9, 0}}}},
    {"spaces trimmed off both ends", {{output, "  hello  "}}, {3, 0}, spaces, false, {{{2, 0}, {6, 0}}}},
    {"a line of spaces", {{output, "          "}}, {3, 0}, spaces, false, std::nullopt},
    {"an empty list trims only empty cells", {{output, "  hi"}}, {0, 0}, std::span<const char32_t>{}, false,
     {{{0, 0}, {3, 0}}}},
    {"a wide character's spacer is trimmed", {{output, "ab\xE4\xB8\xAD"}}, {0, 0}, std::span<const char32_t>{},
     false, {{{0, 0}, {2, 0}}}},
    {"cells holding only a background are trimmed", {{output, "hi\x1b[44m\x1b[K"}}, {0, 0},
     std::span<const char32_t>{}, false, {{{0, 0}, {1, 0}}}},
};

TEST(ScreenSelectLine, FindsTheLogicalLineAroundAPin) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StreamTerminal terminal(10, 6);
    Screen& screen = terminal.screen();
    for (const Printed& printed : c.printed) {
      // Set before the feed, because the printed cells take their kind from the cursor. With "$ "
      // as prompt and "ls -la" as input, columns 0 and 1 are of one kind and columns 2 to 7 of the
      // other.
      screen.cursor.semantic_content = printed.kind;
      terminal.feed(printed.text);
    }
    const auto at = [&](At cell) { return *screen.pages.pin({point::Tag::screen, cell.x, cell.y}); };
    const std::optional<Selection> line = screen.selectLine(
        {.pin = at(c.pin), .whitespace = c.whitespace, .semantic_prompt_boundary = c.boundary});
    // A failure here leaves the whole test, so the cases after it do not run.
    ASSERT_EQ(line.has_value(), c.line.has_value());
    if (!line) continue;
    EXPECT_EQ(line->start(), at(c.line->first));
    EXPECT_EQ(line->end(), at(c.line->second));
    EXPECT_FALSE(line->rectangle);
  }
}

}  // namespace
}  // namespace nimbrel::terminal
