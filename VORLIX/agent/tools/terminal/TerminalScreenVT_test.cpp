/*
 * Checks trimming to the last rows and the JSON form of a screen. Whole structs are compared, so a
 * field that should stay untouched is tested as well.
 */
#include "agent/tools/terminal/TerminalScreenVT.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vorlix {
namespace {

TEST(TerminalScreenVT, KeepingTheLastLinesCutsWholeRowsAndFollowsTheCursor) {
  const TerminalScreenVT three{.vt = "a\r\nb\r\nc", .cols = 80, .rows = 3, .lines = 3, .cursorX = 1, .cursorY = 2,
                               .cursorVisible = true};
  TerminalScreenVT two = three;
  two.vt = "\x1b[0mb\r\nc";
  two.lines = 2;
  two.cursorY = 1;
  // The cursor sits on the first row, which the cut to two rows removes, so it ends at row 0 and
  // hidden.
  TerminalScreenVT cursorCut = three;
  cursorCut.cursorY = 0;
  TerminalScreenVT cursorCutTwo = two;
  cursorCutTwo.cursorY = 0;
  cursorCutTwo.cursorVisible = false;
  // Two breaks give three row starts, so keeping one row cuts 2. What remains is the empty text
  // after the last break: just the reset, with 2 - 2 = 0 lines and the cursor hidden.
  TerminalScreenVT trailing{.vt = "a\r\nb\r\n", .lines = 2, .cursorY = 1, .cursorVisible = true};
  TerminalScreenVT trailingOne = trailing;
  trailingOne.vt = "\x1b[0m";
  trailingOne.lines = 0;
  trailingOne.cursorY = 0;
  trailingOne.cursorVisible = false;
  struct Case {
    TerminalScreenVT screen;
    int n;
    TerminalScreenVT kept;
  };
  const std::vector<Case> cases{
      {three, 2, two},        {three, 3, three},           {three, 4, three},
      {three, 0, three},      {three, -1, three},          {cursorCut, 2, cursorCutTwo},
      {trailing, 1, trailingOne},
  };
  for (const Case& c : cases) EXPECT_EQ(c.screen.keepingLastLines(c.n), c.kept) << c.screen.vt << " " << c.n;
}

TEST(TerminalScreenVT, ThePayloadIsCompactWithSortedKeysAndBase64Bytes) {
  // The \xff byte is not valid UTF-8, and the encoded text contains a "/", which must appear
  // unescaped.
  const TerminalScreenVT screen{.vt = "?\xff\x1b[0m", .cols = 80, .rows = 24, .lines = 1, .cursorX = 3, .cursorY = 0,
                                .cursorVisible = true};
  EXPECT_EQ(screen.payloadText(),
            R"({"cols":80,"cursor":{"visible":true,"x":3,"y":0},"encoding":"base64","format":"vt","lines":1,)"
            R"("rows":24,"vt":"P/8bWzBt"})");
  EXPECT_EQ(TerminalScreenVT{}.payload().at("vt"), "");
}

}  // namespace
}  // namespace vorlix
