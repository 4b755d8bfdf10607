/*
 * Draws each table into a Dear ImGui frame that has no renderer and compares the text the frame
 * logged, row by row. A test puts the terminal into a state, by feeding it escape sequences or by
 * setting its fields, draws a frame, and reads the rows back. Controls are found by the colour of
 * their filled rectangles in the last frame's draw list, so a frame must be drawn before anything
 * is clicked. Clicks and typed characters go through the IO, and what they did is checked both in
 * the rows and in the terminal itself.
 */
#include "inspector/TerminalTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "inspector/TestFrame.h"
#include "terminal/TestStream.h"

namespace nimbrel::inspector {
namespace {

using terminal::Mode;
using terminal::ScrollingRegion;
using terminal::StreamTerminal;
using testing::TestFrame;

// A terminal drawn by one of the tables, frame after frame.
template <class Draw>
struct Drawn {
  // `Draw` is deduced from the lambda passed in, so a test writes only `Drawn drawn(...)`. The
  // terminal and the ImGui context live as long as this object, which lets focus and edits carry
  // over from one frame to the next.
  explicit Drawn(Draw table, std::uint16_t cols = 80, std::uint16_t rows = 24)
      : terminal(cols, rows), draw(std::move(table)) {}

  // Also what creates the "test" window: until it has run once there is no draw list for frames()
  // to read.
  std::vector<std::string> frame() {
    return TestFrame::lines(view.frame([&] { draw(*terminal.terminal); }));
  }
  // Presses and releases the left button at `at`; the lines of the frame
  // that took the release.
  std::vector<std::string> click(ImVec2 at) {
    // The click draws three frames, for hover, press and release. Each overwrites `last`, so the
    // release frame is the one returned.
    std::vector<std::string> last;
    view.click(at, [&] { last = frame(); });
    return last;
  }
  // The frames of unchecked controls: input fields and checkboxes.
  std::vector<ImRect> frames() { return view.rectangles(ImGui::GetColorU32(ImGuiCol_FrameBg)); }

  StreamTerminal terminal;
  Draw draw;
  TestFrame view;
};

// --- Misc, mouse, cursor ---

TEST(MiscTable, ShowsDirectoryFocusAndPreviousCharacter) {
  // The first frame shows the state of a terminal that was fed nothing, the second the same rows
  // after each value has changed.
  Drawn drawn([](terminal::Terminal& terminal) { renderMisc(terminal); });
  EXPECT_EQ(drawn.frame(), (std::vector<std::string>{
                               "| Working Directory (?) | (none) |",
                               "| Focused (?) | [x] |",
                               "| Previous Char (?) | (none) |",
                           }));
  ASSERT_TRUE(drawn.terminal.terminal->setPwd("/home/someone"));
  drawn.terminal.terminal->flags.focused = false;
  // Two UTF-8 bytes for one character: 0xC3 gives 3 and 0xA9 gives 0x29, so 3 * 64 + 41 = 233,
  // shown as U+00E9.
  drawn.terminal.feed("\xC3\xA9");
  EXPECT_EQ(drawn.frame(), (std::vector<std::string>{
                               "| Working Directory (?) | /home/someone |",
                               "| Focused (?) | [ ] |",
                               "| Previous Char (?) | U+00E9 |",
                           }));
}

TEST(MouseTable, NamesWhatTheProgramAskedFor) {
  Drawn drawn([](terminal::Terminal& terminal) { renderMouse(terminal); });
  EXPECT_EQ(drawn.frame(), (std::vector<std::string>{
                               "| Event Mode (?) | none |",
                               "| Format (?) | x10 |",
                               "| Shape (?) | text |",
                               "| Shift Capture (?) | (unset) |",
                           }));
  // Sets modes 1003 and 1016, names a pointer shape with OSC 22 and turns shift capture on. The
  // dash of the shape's name is an underscore in the table's row.
  drawn.terminal.feed("\x1b[?1003h\x1b[?1016h\x1b]22;nwse-resize\x1b\\\x1b[>1s");
  EXPECT_EQ(drawn.frame(), (std::vector<std::string>{
                               "| Event Mode (?) | any |",
                               "| Format (?) | sgr_pixels |",
                               "| Shape (?) | nwse_resize |",
                               "| Shift Capture (?) | true |",
                           }));
  // Each old mode is reset before its successor is set, so the successor is the last word on the
  // event mode and on the format. Shift capture given as 0 reads "false", which is distinct from
  // the "(unset)" of a program that never asked.
  drawn.terminal.feed("\x1b[?1003l\x1b[?1000h\x1b[?1016l\x1b[?1006h\x1b]22;zoom-out\x1b\\\x1b[>0s");
  EXPECT_EQ(drawn.frame(), (std::vector<std::string>{
                               "| Event Mode (?) | normal |",
                               "| Format (?) | sgr |",
                               "| Shape (?) | zoom_out |",
                               "| Shift Capture (?) | false |",
                           }));
}

TEST(CursorTable, ShowsPlaceHyperlinkAndFlags) {
  Drawn drawn([](terminal::Terminal& terminal) { renderCursor(terminal.screen().cursor); }, 10, 5);
  EXPECT_EQ(drawn.frame(), (std::vector<std::string>{
                               "| Position (x, y) (?) | (0, 0) |",
                               "| Hyperlink (?) | (none) |",
                               "| Pending Wrap (?) | [ ] |",
                               "| Protected (?) | [ ] |",
                           }));
  // Row 3, column 1 counts from one, so the cursor starts at (0, 2). Ten digits fill the ten
  // columns: the last leaves the cursor on column 9 with a wrap pending instead of moving it on.
  // The hyperlink is not closed, so it is still active, and the final sequence turns protection
  // on.
  drawn.terminal.feed("\x1b[3;1H\x1b]8;;https://example.org/\x1b\\0123456789\x1b[1\"q");
  EXPECT_EQ(drawn.frame(), (std::vector<std::string>{
                               "| Position (x, y) (?) | (9, 2) |",
                               "| Hyperlink (?) | https://example.org/ |",
                               "| Pending Wrap (?) | [x] |",
                               "| Protected (?) | [x] |",
                           }));
}

// --- Layout and its scroll region editor ---

TEST(LayoutTable, ShowsGridPixelsAndTheRegionsEditors) {
  Drawn drawn([](terminal::Terminal& terminal) { renderLayout(terminal); });
  // The pixel size is set on the terminal directly, as no surface gives it one here.
  drawn.terminal.terminal->width_px = 720;
  drawn.terminal.terminal->height_px = 408;
  const std::vector<std::string> lines = drawn.frame();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "| Grid (?) | 80c x 24r |");
  EXPECT_EQ(lines[1], "| Pixels (?) | 720w x 408h |");
  EXPECT_EQ(lines[2], "| Scroll Region (?) | T: { 0 } B: { 23 } L: { 0 } R: { 79 } |");
  // Four editors on one line, each as wide as five digits.
  const std::vector<ImRect> editors = drawn.frames();
  ASSERT_EQ(editors.size(), 4u);
  for (const ImRect& editor : editors) {
    EXPECT_EQ(editor.Min.y, editors[0].Min.y);
    // Five digits are enough for a 16-bit row or column, whose largest value is 65535.
    EXPECT_FLOAT_EQ(editor.GetWidth(), ImGui::CalcTextSize("00000").x);
  }
}

// One edit of the scrolling region and its outcome. Regions are listed top, bottom, left, right,
// counted from zero with both ends included, so {0, 23, 0, 79} is the whole grid of 80 by 24.
struct RegionEdit {
  // Becomes part of the test's name, so it must be unique and made of letters and digits alone.
  const char* what;
  ScrollingRegion before;
  // Indexes both the editors in drawing order and the letters "TBLR", so the two orders must stay
  // the same.
  int editor;  // top, bottom, left, right
  const char* typed;
  ScrollingRegion after;
};

// GoogleTest finds this by the argument's type, so it has to stay in the namespace of RegionEdit;
// without it a failure would print the struct's raw bytes.
void PrintTo(const RegionEdit& edit, std::ostream* out) { *out << edit.what; }

class ScrollRegionEditor : public ::testing::TestWithParam<RegionEdit> {};

// On a terminal of 80 columns and 24 rows: the editor is clicked, which
// selects its text, and the digits typed replace it.
TEST_P(ScrollRegionEditor, StoresWhatIsValidAndDropsTheRest) {
  const RegionEdit& edit = GetParam();
  Drawn drawn([](terminal::Terminal& terminal) { renderLayout(terminal); });
  drawn.terminal.terminal->scrolling_region = edit.before;
  // Drawn after the region is set, so that the editors start from `before` and their rectangles
  // can be found.
  drawn.frame();
  const std::vector<ImRect> editors = drawn.frames();
  ASSERT_EQ(editors.size(), 4u);
  drawn.click(editors[edit.editor].GetCenter());
  EXPECT_EQ(drawn.terminal.terminal->scrolling_region, edit.before) << "a click alone changed the region";
  // All the characters are queued before a single frame, so the region is judged by the whole
  // number: "12" is not first tried as 1.
  for (const char* c = edit.typed; *c != '\0'; ++c) drawn.view.io().AddInputCharacter(*c);
  const std::vector<std::string> lines = drawn.frame();
  // The editor holds what was typed, whether it was taken or not.
  const std::string typed = std::string(1, "TBLR"[edit.editor]) + ": { " + edit.typed + " }";
  ASSERT_EQ(lines.size(), 3u);
  // Searched for within the line, since the other three editors share it.
  EXPECT_NE(lines[2].find(typed), std::string::npos) << lines[2];
  EXPECT_EQ(drawn.terminal.terminal->scrolling_region, edit.after);
}

// An edit that would make the two ends of an axis meet or cross is dropped: bottom 10 under top
// 10, or left 12 with right 9. A number past the grid is cut to its last row or column instead, so
// 99 stores 23 and 500 stores 79.
INSTANTIATE_TEST_SUITE_P(Edits, ScrollRegionEditor,
                         ::testing::Values(RegionEdit{"BottomMeetingTheTop", {10, 23, 0, 79}, 1, "10", {10, 23, 0, 79}},
                                           RegionEdit{"TopMeetingTheBottom", {0, 10, 0, 79}, 0, "10", {0, 10, 0, 79}},
                                           RegionEdit{"TopAboveTheBottom", {5, 23, 0, 79}, 0, "0", {0, 23, 0, 79}},
                                           RegionEdit{"BottomBelowTheTop", {0, 23, 0, 79}, 1, "9", {0, 9, 0, 79}},
                                           RegionEdit{"BottomBeyondTheLastRow", {0, 9, 0, 79}, 1, "99", {0, 23, 0, 79}},
                                           RegionEdit{
                                               "RightBeyondTheLastColumn", {0, 23, 0, 9}, 3, "500", {0, 23, 0, 79}},
                                           RegionEdit{"LeftPastTheRight", {0, 23, 0, 9}, 2, "12", {0, 23, 0, 9}}),
                         [](const ::testing::TestParamInfo<RegionEdit>& info) { return std::string(info.param.what); });

// --- Colours ---

TEST(ColorTable, ShowsEachColoursOverrideAndDefault) {
  Drawn drawn([](terminal::Terminal& terminal) {
    bool palette_window = false;
    renderColors(terminal, palette_window);
  });
  terminal::ColorSet& colors = drawn.terminal.terminal->colors;
  // The three cases of a colour: a default alone, an override with a default, and neither. The
  // fields show decimal channels, so 0x10, 0x20, 0x30 read 16, 32, 48.
  colors.background = {std::nullopt, terminal::Rgb{0x10, 0x20, 0x30}};
  colors.foreground = {terminal::Rgb{0xFF, 0x00, 0x80}, terminal::Rgb{0x01, 0x02, 0x03}};
  colors.cursor = {};
  const std::vector<std::string> lines = drawn.frame();
  // Asserted, not just expected, because the comparison below starts three lines in. The third
  // line is not compared.
  ASSERT_EQ(lines.size(), 11u);
  // The note wraps at the window's width, which is wide enough for one line.
  EXPECT_TRUE(lines[0].starts_with("Color state for the terminal."));
  EXPECT_EQ(lines[1], "--------------------------------");
  EXPECT_EQ(std::vector(lines.begin() + 3, lines.end()),
            (std::vector<std::string>{
                // Only a default: its field alone, too narrow for the channel names.
                "| Background (?) | |",
                "{  16 } {  32 } {  48 } | |",
                // Both: the override row, then the default row, each labelled.
                "| Foreground (?) | | override: (?) |",
                "{ R:255 } { G:  0 } { B:128 } |",
                "| default: (?) |",
                "{ R:  1 } { G:  2 } { B:  3 } | |",
                "| Cursor (?) | | (unset) | |",
                "| Palette (?) | [ View ] |",
            }));
}

TEST(ColorTable, ViewOpensThePaletteWindow) {
  bool palette_window = false;
  // The flag is captured by reference, so what the click sets outlives the frame that set it.
  Drawn drawn([&](terminal::Terminal& terminal) { renderColors(terminal, palette_window); });
  drawn.frame();
  // Looked up while the pointer is away: a hovered or held button is filled with another colour.
  const std::vector<ImRect> buttons = drawn.view.rectangles(ImGui::GetColorU32(ImGuiCol_Button));
  ASSERT_EQ(buttons.size(), 1u);
  drawn.click(buttons[0].GetCenter());
  EXPECT_TRUE(palette_window);
}

// --- Modes ---

std::vector<std::string> modeRows(const std::vector<std::string>& lines) {
  // Drops the header, so that row n belongs to the nth mode of the table. Erasing from an empty
  // vector is undefined, hence the check.
  std::vector<std::string> rows = lines;
  if (!rows.empty()) rows.erase(rows.begin());
  return rows;
}

TEST(ModesTable, ListsEveryModeWithItsNumberAndValue) {
  Drawn drawn([](terminal::Terminal& terminal) { renderModes(terminal); });
  // Turns on insert, an ANSI mode, and bracketed paste, a DEC private one, and turns wraparound
  // off. The rows show private modes with a "?" before the number.
  drawn.terminal.feed("\x1b[4h\x1b[?2004h\x1b[?7l");
  const std::vector<std::string> lines = drawn.frame();
  // A header and 41 modes; a mode added to the table changes this count and may shift the row
  // indexes below.
  ASSERT_EQ(lines.size(), 42u);
  EXPECT_EQ(lines[0], "| | Number | Name |");
  const std::vector<std::string> rows = modeRows(lines);
  EXPECT_EQ(rows[0], "| [ ] | 2 | disable_keyboard |");
  EXPECT_EQ(rows[1], "| [x] | 4 | insert |");
  EXPECT_EQ(rows[4], "| [ ] | ?1 | cursor_keys |");
  EXPECT_EQ(rows[5], "| [ ] | ?3 | 132_column |");
  EXPECT_EQ(rows[9], "| [ ] | ?7 | wraparound |");
  EXPECT_EQ(rows[13], "| [x] | ?25 | cursor_visible |");
  EXPECT_EQ(rows[36], "| [x] | ?2004 | bracketed_paste |");
  EXPECT_EQ(rows[40], "| [ ] | ?2048 | in_band_size_reports |");
}

TEST(ModesTable, ClickingABoxLeavesTheModeUnchanged) {
  Drawn drawn([](terminal::Terminal& terminal) { renderModes(terminal); });
  drawn.frame();
  const std::vector<ImRect> boxes = drawn.frames();
  // One box for each mode, which lets a mode's position in the table pick its box.
  ASSERT_EQ(boxes.size(), terminal::mode_table.size());
  const terminal::ModePacked before = drawn.terminal.terminal->modes.values;

  // insert (off) and wraparound (on): the click flips the box's copy only.
  for (const auto& [mode, row] : {std::pair{Mode::insert, 1}, std::pair{Mode::wraparound, 9}}) {
    // The mode's own value picks the box to click and `row` the line to read, so both must name
    // the same place in the table.
    const bool on = drawn.terminal.terminal->modes.get(mode);
    const std::string shown = on ? "[x]" : "[ ]";
    const std::string flipped = on ? "[ ]" : "[x]";
    const std::vector<std::string> clicked = modeRows(drawn.click(boxes[std::size_t(mode)].GetCenter()));
    EXPECT_TRUE(clicked[std::size_t(row)].starts_with("| " + flipped)) << "the click missed the box";
    EXPECT_EQ(drawn.terminal.terminal->modes.values, before);
    // The next frame takes its copy from the terminal again, so the box is back to the mode's real
    // value.
    EXPECT_TRUE(modeRows(drawn.frame())[std::size_t(row)].starts_with("| " + shown));
  }
}

// A window whose items are skipped begins no table; no table draws rows
// into a table that did not begin.
TEST(TerminalTables, NothingIsDrawnIntoAWindowThatSkipsItsItems) {
  StreamTerminal terminal(10, 5);
  TestFrame view;
  Inspector::CellPick pick;
  bool palette_window = false;
  // Starts as true, so the check at the end passes only if Begin() really reported the window as
  // skipped.
  bool visible = true;
  auto draw = [&] {
    // Applies to the next Begin() alone, so it is repeated in every frame.
    ImGui::SetNextWindowCollapsed(true);
    visible = ImGui::Begin("collapsed");
    terminal::Terminal& t = *terminal.terminal;
    renderMisc(t);
    renderLayout(t);
    renderMouse(t);
    renderColors(t, palette_window);
    renderModes(t);
    renderCursor(t.screen().cursor);
    renderScreen(true, pick, t.screen(), t.colors.palette, terminal::ScreenKey::primary, t.screens.active_key, false);
    // Needed whatever Begin() returned; a missing End() would leave the window stack unbalanced.
    ImGui::End();
  };
  // A new window draws its first frame whatever it is, to measure itself.
  view.frame(draw);
  // Only this second frame is examined. A bar separates the cells of a logged table, so a log
  // without one means that no table row was drawn.
  const std::string log = view.frame(draw);
  EXPECT_FALSE(visible);
  EXPECT_EQ(log.find('|'), std::string::npos) << log;
}

}  // namespace
}  // namespace nimbrel::inspector
