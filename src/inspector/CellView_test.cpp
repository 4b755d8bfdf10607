/*
 * Runs the Cell window against a real terminal and checks the text and rectangles it draws.
 * CellWindow joins a terminal, a pick and a test frame: a test feeds escape sequences, sets the
 * pick, renders a frame and compares lines in which table cells are separated by bars. The pick
 * lives on between frames, which the clamping and combo tests depend on. States that fed text does
 * not produce, such as a flag without its page data, are made by editing a cell directly.
 */
#include "inspector/CellView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "inspector/CodepointText.h"
#include "inspector/TestFrame.h"
#include "terminal/TestStream.h"

namespace nimbrel::inspector {
namespace {

using terminal::Cell;
using terminal::StreamTerminal;
using testing::TestFrame;
using Tag = terminal::point::Tag;

TEST(CodepointText, HexadecimalWithoutLeadingZeros) {
  EXPECT_STREQ(codepointText(0).c_str(), "U+0");
  EXPECT_STREQ(codepointText(0xE9).c_str(), "U+E9");
  EXPECT_STREQ(codepointText(0x1F600).c_str(), "U+1F600");
  EXPECT_STREQ(codepointText(0x10FFFF).c_str(), "U+10FFFF");
  // One above the largest Unicode code point, so no number is written.
  EXPECT_STREQ(codepointText(0x110000).c_str(), "U+?");
}

// The Cell window of a terminal's active screen.
struct CellWindow {
  explicit CellWindow(std::uint16_t cols = 10, std::uint16_t rows = 5) : terminal(cols, rows) {}

  std::vector<std::string> frame() {
    // Each call renders one whole frame and may change the pick, as the window clamps it.
    return TestFrame::lines(view.frame([&] { renderCellInspector(pick, terminal.screen()); }));
  }
  // The lines from the one that starts with `first`, up to the next line
  // that is not a table row.
  std::vector<std::string> from(const std::string& first) {
    const std::vector<std::string> lines = frame();
    // When no line starts with first, begin is the end of the list and the result is empty, so the
    // caller's check fails without reading past it.
    auto begin = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(first); });
    // The search for the end starts one line later, so the first line is kept even when it is not
    // a table row itself.
    auto end = std::find_if(begin == lines.end() ? begin : begin + 1, lines.end(),
                            [](const std::string& l) { return !l.starts_with("|"); });
    return {begin, end};
  }
  // The cell at the pick, which a test may change.
  Cell& cell() {
    // The pick must lie inside its region; the optional is dereferenced without a check.
    const terminal::Pin pin = *terminal.screen().pages.pin({pick.region, pick.x, pick.y});
    // The pin gives read access only. The cell belongs to this window's own terminal, so a test
    // may write to it, but the reference lasts only until the page list changes.
    return const_cast<Cell&>(pin.cell());
  }

  StreamTerminal terminal;
  Inspector::CellPick pick;
  TestFrame view;
};

bool containsRun(const std::vector<std::string>& lines, const std::vector<std::string>& run) {
  // The run must appear as consecutive lines in this order, which single-line checks cannot show.
  return std::search(lines.begin(), lines.end(), run.begin(), run.end()) != lines.end();
}

TEST(CellView, ShowsThePickedCell) {
  CellWindow window;
  // Terminal positions count from 1 with the row first, so "2;4" is x = 3, y = 1 here. The x is
  // then written bold and red, which gives the cell a style of its own.
  window.terminal.feed("\x1b[2;4H\x1b[1;31mx");
  window.pick = {3, 1, Tag::active};
  EXPECT_EQ(window.from("| Grid Position"), (std::vector<std::string>{
                                                "| Grid Position | (?) | (3, 1) |",
                                                "| Page Location | (?) | row=1 col=3 |",
                                                "| Content | (?) | codepoint |",
                                                "| Codepoint | (?) | U+0078 |",
                                                "| Width Property | (?) | narrow |",
                                                "| Row Flags | (?) | styled |",
                                                "| Style ID | (?) | 1 |",
                                                "| Style | (?) | (see below) |",
                                            }));
  const std::vector<std::string> lines = window.frame();
  EXPECT_TRUE(TestFrame::hasLine(lines, "Style"));
  EXPECT_TRUE(TestFrame::hasLine(lines, "| bold (?) | true |"));
}

// Nothing is fed, so the default pick (0, 0) lands on a cell never written.
TEST(CellView, AnEmptyCellHasNoCodepointAndTheDefaultStyle) {
  CellWindow window;
  const std::vector<std::string> rows = window.from("| Grid Position");
  EXPECT_TRUE(TestFrame::hasLine(rows, "| Codepoint | (?) | (empty) |"));
  EXPECT_TRUE(TestFrame::hasLine(rows, "| Row Flags | (?) | (none) |"));
  EXPECT_TRUE(TestFrame::hasLine(rows, "| Style | (?) | (default) |"));
}

TEST(CellView, AWideCharacterAndItsSpacer) {
  CellWindow window;
  // The three bytes are U+4E2D, a character two columns wide. The cursor then moves to the last
  // column of the fourth row, so "a" fills x = 9 and "bc" wraps to the next row.
  window.terminal.feed("\xE4\xB8\xAD\x1b[4;10Habc");
  EXPECT_TRUE(TestFrame::hasLine(window.from("| Grid Position"), "| Width Property | (?) | wide |"));
  // The second column of the wide character is a cell of its own, marked as a spacer.
  window.pick.x = 1;
  EXPECT_TRUE(TestFrame::hasLine(window.from("| Grid Position"), "| Width Property | (?) | spacer_tail |"));
  // Row 3 wrapped into row 4.
  window.pick = {9, 3, Tag::active};
  EXPECT_TRUE(TestFrame::hasLine(window.from("| Grid Position"), "| Row Flags | (?) | wrap |"));
  window.pick = {0, 4, Tag::active};
  EXPECT_TRUE(TestFrame::hasLine(window.from("| Grid Position"), "| Row Flags | (?) | cont |"));
}

TEST(CellView, ThePickIsClampedToTheRegionEveryFrame) {
  CellWindow window;
  window.pick = {500, 500, Tag::active};
  const std::vector<std::string> lines = window.frame();
  EXPECT_EQ(window.pick.x, 9);
  EXPECT_EQ(window.pick.y, 4u);
  EXPECT_TRUE(TestFrame::hasLine(lines, "Range: x 0..9, y 0..4"));
  // The region shrinks: the pick follows it.
  ASSERT_TRUE(window.terminal.terminal->resize(6, 3));
  // The resize alone leaves the pick at (9, 4); only a frame moves it to (5, 2).
  window.frame();
  EXPECT_EQ(window.pick.x, 5);
  EXPECT_EQ(window.pick.y, 2u);
}

TEST(CellView, SwitchingTheRegionKeepsThePickAndClampsIt) {
  CellWindow window(10, 5);
  // Twelve rows scrolled into the history.
  for (int i = 0; i < 16; ++i) window.terminal.feed("line\r\n");
  // Sixteen line feeds make 17 rows, y 0 to 16. The last 5 are active and the first 12, y 0 to 11,
  // are history, so y = 9 is valid in the screen and the history but not in the active area.
  window.pick = {2, 9, Tag::screen};
  EXPECT_TRUE(TestFrame::hasLine(window.frame(), "Range: x 0..9, y 0..16"));
  EXPECT_EQ(window.pick.y, 9u);
  // Set outside the frame, so this very frame already clamps to the new region: y falls from 9 to
  // 4 and x stays 2.
  window.pick.region = Tag::active;
  window.frame();
  EXPECT_EQ(window.pick.x, 2);
  EXPECT_EQ(window.pick.y, 4u);
  // The pick is set anew, since the clamp to the active area has overwritten y = 9.
  window.pick = {2, 9, Tag::history};
  EXPECT_TRUE(TestFrame::hasLine(window.frame(), "Range: x 0..9, y 0..11"));
  EXPECT_EQ(window.pick.y, 9u);
}

TEST(CellView, AHistoryWithoutRowsDisablesTheControls) {
  CellWindow window;
  // Nothing has scrolled off yet, so the history is empty although the pick looks plausible.
  window.pick = {3, 2, Tag::history};
  std::vector<std::string> lines = window.frame();
  // The message is the last line because rendering returns before the range and the tables.
  EXPECT_EQ(lines.back(), "(region has no rows)");
  EXPECT_FALSE(TestFrame::hasLine(lines, "| Grid Position | (?) | (3, 2) |"));
  EXPECT_EQ(window.pick.x, 0);
  EXPECT_EQ(window.pick.y, 0u);
  // The combo and the two editors are drawn faded, as disabled items are.
  const ImGuiStyle& style = ImGui::GetStyle();
  // No frame background is drawn at full opacity; the three at DisabledAlpha are the combo and the
  // x and y editors.
  EXPECT_TRUE(window.view.rectangles(ImGui::GetColorU32(ImGuiCol_FrameBg)).empty());
  EXPECT_EQ(window.view.rectangles(ImGui::GetColorU32(ImGuiCol_FrameBg, style.DisabledAlpha)).size(), 3u);

  window.pick.region = Tag::active;
  window.frame();
  // With rows again, the same three are back at full opacity, so the disabled state did not leak
  // into the next frame.
  EXPECT_EQ(window.view.rectangles(ImGui::GetColorU32(ImGuiCol_FrameBg)).size(), 3u);
}

TEST(CellView, ThePageLocationIsWithinTheCellsPage) {
  CellWindow window(10, 5);
  const terminal::PageList& pages = window.terminal.screen().pages;
  while (pages.first == pages.last) window.terminal.feed("row\r\n");
  // The loop above has fed rows until a second page exists. Screen rows count from 0, so the first
  // page's row count is the y of the second page's first row, which must show as row 0 of its
  // page.
  const std::uint32_t first_page_rows = pages.first->page.size.rows;
  window.pick = {2, first_page_rows, Tag::screen};
  EXPECT_TRUE(TestFrame::hasLine(window.from("| Grid Position"), "| Page Location | (?) | row=0 col=2 |"));
}

TEST(CellView, RegionComboChoosesTheCoordinateSpace) {
  CellWindow window;
  // Eight line feeds make 9 rows, 5 of them active, which leaves 4 in the history.
  for (int i = 0; i < 8; ++i) window.terminal.feed("line\r\n");
  window.pick = {1, 2, Tag::viewport};
  // One frame must be drawn before the combo's rectangle can be read.
  window.frame();
  // The combo is the first framed item; its popup lists the four spaces.
  const ImRect combo = window.view.rectangles(ImGui::GetColorU32(ImGuiCol_FrameBg)).front();
  // ImGui derives hovering and clicks from changes between frames, so moving, pressing and
  // releasing each get a frame of their own.
  auto press = [&](ImVec2 at) {
    window.view.io().MousePos = at;
    window.frame();
    window.view.io().MouseDown[0] = true;
    window.frame();
    window.view.io().MouseDown[0] = false;
    window.frame();
  };
  press(combo.GetCenter());
  // The name ImGui gives a combo popup that is not nested in another popup.
  ImGuiWindow* popup = ImGui::FindWindowByName("##Combo_00");
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->Active);
  const float line = ImGui::GetTextLineHeightWithSpacing();
  // History is the fourth entry, so its middle lies 3.5 lines below the start of the popup's
  // content.
  const ImVec2 history{popup->DC.CursorStartPos.x + 10.0F, popup->DC.CursorStartPos.y + 3.5F * line};
  press(history);
  EXPECT_EQ(window.pick.region, Tag::history);
  // A new frame after the choice, in which the pick has been clamped to the history: (1, 2) fits x
  // 0..9, y 0..3 and is kept.
  const std::vector<std::string> lines = window.frame();
  EXPECT_TRUE(TestFrame::hasLine(lines, "Range: x 0..9, y 0..3"));
  EXPECT_TRUE(TestFrame::hasLine(lines, "| Grid Position | (?) | (1, 2) |"));
}

TEST(CellView, ExtraCodepointsOfAGrapheme) {
  CellWindow window;
  // An e followed by the combining marks U+0301 and U+0323. The e is the cell's own code point;
  // the two marks are the extra ones kept in the page.
  window.terminal.feed("e\xCC\x81\xCC\xA3");
  const std::vector<std::string> lines = window.frame();
  EXPECT_TRUE(TestFrame::hasLine(lines, "| Content | (?) | codepoint_grapheme |"));
  EXPECT_TRUE(TestFrame::hasLine(lines, "| Codepoint | (?) | U+0065 |"));
  EXPECT_TRUE(TestFrame::hasLine(lines, "| Row Flags | (?) | grapheme |"));
  // The list box in the row, then the table below.
  EXPECT_TRUE(containsRun(lines, {"| Grapheme | (?) |", "U+301", "U+323 |", "| Width Property | (?) | narrow |"}));
  // The texts are listed twice: in the main table, where the row goes on to Width Property, and
  // here in the separate section with its heading.
  EXPECT_TRUE(containsRun(
      lines, {"Grapheme", "--------------------------------", "", "| Extra Codepoints |", "U+301", "U+323 |"}));
}

TEST(CellView, AGraphemeMissingFromThePageSaysSo) {
  CellWindow window;
  window.terminal.feed("a");
  Cell& cell = window.cell();
  // Only the tag changes, so the page has no grapheme entry for the cell and both places must
  // report it.
  cell.setContentTag(Cell::ContentTag::codepoint_grapheme);
  const std::vector<std::string> lines = window.frame();
  // The tag is put back before the checks, so the terminal ends with the cell as it was fed.
  cell.setContentTag(Cell::ContentTag::codepoint);
  EXPECT_TRUE(containsRun(lines, {"| Grapheme | (?) |", "(missing) |"}));
  EXPECT_TRUE(TestFrame::hasLine(lines, "| Status | (missing grapheme data) |"));
}

TEST(CellView, AHyperlinkWithAnExplicitId) {
  CellWindow window;
  // The first OSC 8 sequence opens a link with the ID "docs", two cells are written, and the one
  // with an empty URI closes it.
  window.terminal.feed("\x1b]8;id=docs;https://example.org/\x1b\\ab\x1b]8;;\x1b\\");
  // The second cell shares the first one's link entry, hence the reference count of 2 for one ID.
  window.pick.x = 1;
  const std::vector<std::string> lines = window.frame();
  EXPECT_TRUE(TestFrame::hasLine(lines, "| Row Flags | (?) | link |"));
  // This is the entry's number in the page's set, not the "docs" given in the sequence, which the
  // ID row shows.
  EXPECT_TRUE(TestFrame::hasLine(lines, "| Hyperlink | (?) | id=1 |"));
  EXPECT_TRUE(TestFrame::hasLine(lines, "Hyperlink"));
  EXPECT_TRUE(TestFrame::hasLine(lines, "| ID | docs |"));
  EXPECT_TRUE(TestFrame::hasLine(lines, "| URI | https://example.org/ |"));
  // Both cells.
  EXPECT_TRUE(TestFrame::hasLine(lines, "| Ref Count | 2 |"));
}

TEST(CellView, AHyperlinkWithAnImplicitId) {
  CellWindow window;
  // Neither link names an ID, so the terminal numbers them itself, and the second is expected to
  // be implicit 1.
  window.terminal.feed("\x1b]8;;https://a.example/\x1b\\a\x1b]8;;\x1b\\\x1b]8;;https://b.example/\x1b\\b");
  window.pick.x = 1;
  const std::vector<std::string> lines = window.frame();
  EXPECT_TRUE(TestFrame::hasLine(lines, "| ID | implicit 1 |"));
  EXPECT_TRUE(TestFrame::hasLine(lines, "| URI | https://b.example/ |"));
}

TEST(CellView, AHyperlinkMissingFromThePageSaysSo) {
  CellWindow window;
  window.terminal.feed("a");
  Cell& cell = window.cell();
  // Sets the flag alone, without a link in the page, so the lookup finds nothing and the ID falls
  // back to 0.
  cell.setHyperlink(true);
  const std::vector<std::string> lines = window.frame();
  cell.setHyperlink(false);
  EXPECT_TRUE(TestFrame::hasLine(lines, "| Hyperlink | (?) | id=0 |"));
  EXPECT_TRUE(TestFrame::hasLine(lines, "| Status | (missing link data) |"));
}

}  // namespace
}  // namespace nimbrel::inspector
