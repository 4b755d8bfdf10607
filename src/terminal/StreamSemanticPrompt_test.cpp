/*
 * Feeds OSC 133 strings, with which a shell marks its prompt, input and output, to a terminal of
 * 20 columns by 5 rows and compares the state they leave behind. A table case pairs the bytes with
 * the expected cursor, row marks, content kind and options, and one loop runs them all. The marks
 * are read back from the rows of the page list through rowMarks. Two further tests cover the
 * scroll at the bottom of the screen and the reading of the k option without a terminal.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "terminal/TestStream.h"

namespace nimbrel::terminal {
namespace {

using Mark = Row::SemanticPrompt;
using Click = Screen::PromptClick;
using Redraw = Terminal::PromptRedraw;

// With these an expected screen is five letters, top row first: {n, n, p, n, n} is a prompt mark
// on row 2 alone.
constexpr Mark n = Mark::none;
constexpr Mark p = Mark::prompt;
constexpr Mark c = Mark::prompt_continuation;

std::vector<Mark> rowMarks(const Screen& screen) {
  std::vector<Mark> marks;
  for (std::uint32_t y = 0; y < screen.rows(); ++y) {
    // A pin names a page and a row inside that page, so getRow takes pin.y and not y; the two
    // differ when the active area does not start at the page's first row. The dereference relies
    // on y staying below screen.rows().
    const Pin pin = *screen.pages.pin({point::Tag::active, 0, y});
    marks.push_back(pin.node->page.getRow(pin.y).semanticPrompt());
  }
  return marks;
}

std::string osc133(std::string_view body) { return "\x1b]133;" + std::string(body) + "\x1b\\"; }

// The defaults are what a plain A leaves, so a case spells out the trailing fields only where it
// expects something else.
struct PromptCase {
  const char* reason;
  std::string bytes;
  std::uint16_t x, y;  // the cursor afterwards
  std::vector<Mark> marks;
  std::uint8_t content;  // 0 output, 1 input, 2 prompt
  bool clear_eol = false;
  Redraw redraw = Redraw::redraws;
  Click click = Click::none;
  // False in the L cases alone: L, carried out or refused, does not count as having seen a prompt.
  bool seen = true;
};

// Cursor sequences count from 1 and the expected x and y from 0: "\x1b[2;11H" puts the cursor at
// column 10 of row 1, and A then moves to column 0 of row 2. In the pending wrap case 20 letters
// fill row 2 and leave the cursor on it, so A goes to row 3 and does not skip one. In the margin
// case the left margin is column 4, yet A goes to column 0.
const PromptCase prompt_cases[] = {
    {"A at column 0 stays and marks the row", osc133("A"), 0, 0, {p, n, n, n, n}, 2},
    {"A at column 10 starts the next row", "\x1b[2;11H" + osc133("A"), 0, 2, {n, n, p, n, n}, 2},
    {"A at column 10 of the bottom row scrolls", "top\x1b[5;11H" + osc133("A"), 0, 4, {n, n, n, n, p}, 2},
    {"A with a pending wrap starts the next row", "\x1b[3;1H" + std::string(20, 'x') + osc133("A"), 0, 3,
     {n, n, n, p, n}, 2},
    {"A left of the left margin goes to column 0", "\x1b[?69h\x1b[5;10s\x1b[3;3H" + osc133("A"), 0, 3,
     {n, n, n, p, n}, 2},
    {"k=s marks a continuation", osc133("A;k=s"), 0, 0, {c, n, n, n, n}, 2},
    {"k=c marks a continuation", osc133("A;k=c"), 0, 0, {c, n, n, n, n}, 2},
    {"k=x marks a prompt", osc133("A;k=x"), 0, 0, {p, n, n, n, n}, 2},
    {"k=ss marks a prompt", osc133("A;k=ss"), 0, 0, {p, n, n, n, n}, 2},
    {"the first k decides", osc133("A;aid=3;k=c;k=i"), 0, 0, {c, n, n, n, n}, 2},
    {"a later mark replaces an earlier one", osc133("A;k=s") + osc133("P"), 0, 0, {p, n, n, n, n}, 2},
    {"P marks in place", "\x1b[2;5H" + osc133("P;k=s"), 4, 1, {n, c, n, n, n}, 2},
    {"P does not read redraw", osc133("P;redraw=0"), 0, 0, {p, n, n, n, n}, 2},
    {"A reads redraw=0", osc133("A;redraw=0"), 0, 0, {p, n, n, n, n}, 2, false, Redraw::no_redraw},
    {"N reads redraw=last", osc133("N;redraw=last"), 0, 0, {p, n, n, n, n}, 2, false, Redraw::last_line},
    {"the first redraw decides, even when invalid", osc133("A;redraw=2;redraw=0"), 0, 0, {p, n, n, n, n}, 2},
    {"click_events=1 wins over cl", osc133("A;click_events=1;cl=m"), 0, 0, {p, n, n, n, n}, 2, false,
     Redraw::redraws, Click::click_events},
    {"click_events=0 lets cl decide", osc133("A;click_events=0;cl=m"), 0, 0, {p, n, n, n, n}, 2, false,
     Redraw::redraws, Click::cl_m},
    {"an unknown cl value changes nothing", osc133("A;cl=w") + osc133("A;cl=x"), 0, 0, {p, n, n, n, n}, 2, false,
     Redraw::redraws, Click::cl_w},
    {"options keep their values over a new prompt", osc133("A;redraw=0;cl=v") + osc133("A"), 0, 0,
     {p, n, n, n, n}, 2, false, Redraw::no_redraw, Click::cl_v},
    {"B starts input", osc133("A") + osc133("B"), 0, 0, {p, n, n, n, n}, 1},
    {"I starts input to the end of the line", osc133("A") + osc133("I"), 0, 0, {p, n, n, n, n}, 1, true},
    {"C at column 0 removes the row's mark", osc133("A") + osc133("C"), 0, 0, {n, n, n, n, n}, 0},
    {"C after the prompt keeps the mark", osc133("A") + "$ " + osc133("C"), 2, 0, {p, n, n, n, n}, 0},
    {"D ends the output", osc133("A") + osc133("B") + osc133("D;0"), 0, 0, {p, n, n, n, n}, 0},
    {"L at column 0 does nothing", osc133("L"), 0, 0, {n, n, n, n, n}, 0, false, Redraw::redraws, Click::none,
     false},
    {"L starts a new line", "ab" + osc133("L"), 0, 1, {n, n, n, n, n}, 0, false, Redraw::redraws, Click::none,
     false},
    {"L with options is refused by the parser", "ab" + osc133("L;x"), 2, 0, {n, n, n, n, n}, 0, false,
     Redraw::redraws, Click::none, false},
};

TEST(StreamSemanticPrompt, MarksFollowTheShell) {
  for (const PromptCase& k : prompt_cases) {
    SCOPED_TRACE(k.reason);
    // A new terminal for each case, since redraw and cl values outlast a prompt and would leak
    // into the next case.
    StreamTerminal t(20, 5);
    t.feed(k.bytes);
    const Screen& screen = t.screen();
    EXPECT_EQ(screen.cursor.x, k.x);
    EXPECT_EQ(screen.cursor.y, k.y);
    EXPECT_EQ(rowMarks(screen), k.marks);
    EXPECT_EQ(screen.cursor.semantic_content, k.content);
    EXPECT_EQ(screen.cursor.semantic_content_clear_eol, k.clear_eol);
    EXPECT_EQ(t.terminal->prompt_redraw, k.redraw);
    EXPECT_EQ(screen.prompt_click, k.click);
    EXPECT_EQ(screen.semantic_prompt_seen, k.seen);
  }
}

TEST(StreamSemanticPrompt, AtTheBottomMarginTheScreenScrolls) {
  StreamTerminal t(20, 5);
  // "bottom row" leaves the cursor at column 10 of row 4, so A needs a new row and there is none
  // below. The screen scrolls by one: "top" leaves the active area, "bottom row" moves to row 3,
  // and the mark and "$" land on the blank row 4.
  t.feed("top\x1b[5;1Hbottom row" + osc133("A") + "$");
  EXPECT_EQ(rowText(t.screen(), 0), U"");
  EXPECT_EQ(rowText(t.screen(), 3), U"bottom row");
  EXPECT_EQ(rowText(t.screen(), 4), U"$");
  EXPECT_EQ(rowMarks(t.screen()), (std::vector<Mark>{n, n, n, n, p}));
  EXPECT_EQ(readActive(t.screen(), 0, 4).text, U"$");
}

TEST(StreamSemanticPrompt, PromptKindReadsTheFirstKOption) {
  using Kind = osc::SemanticPrompt::Kind;
  // A k without "=" is skipped, so "k;k=s" still finds s, and "kk" is another key. The first k
  // with a value ends the search even if the value is unknown: "k=x;k=s" gives nullopt. The stream
  // treats nullopt as a plain prompt, as the k=x case above shows.
  const std::pair<std::string_view, std::optional<Kind>> cases[] = {
      {"", std::nullopt},          {"k=i", Kind::initial},   {"k=r", Kind::right},
      {"k=c", Kind::continuation}, {"k=s", Kind::secondary}, {"k=x", std::nullopt},
      {"k=ss", std::nullopt},      {"k=", std::nullopt},     {"k;k=s", Kind::secondary},
      {"kk=s;k=r", Kind::right},   {"k=x;k=s", std::nullopt}, {"aid=1;k=c", Kind::continuation},
  };
  for (const auto& [options, kind] : cases) EXPECT_EQ(osc::SemanticPrompt::promptKind(options), kind) << options;
}

}  // namespace
}  // namespace nimbrel::terminal
