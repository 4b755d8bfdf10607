/*
 * Draws a screen window over a real terminal and checks the text lines the frame yields. A test
 * builds a ScreenWindow, changes the terminal by feeding escape sequences or setting fields, draws
 * frames, and looks for rows below a section header. In those lines a header reads "### X ###", a
 * table row "| a | b |", a help marker "(?)" and a ticked box "[x]". Tab state lives in the ImGui
 * context between frames, so a frame must be drawn before tabs can be read or selected, and a
 * selection shows only in a later frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "inspector/TerminalTables.h"
#include "inspector/TestFrame.h"
#include "terminal/TestStream.h"

namespace nimbrel::inspector {
namespace {

using terminal::ScreenKey;
using terminal::StreamTerminal;
using testing::TestFrame;

// A screen window of the terminal's active screen, as it would show when
// it is the screen of `number`.
struct ScreenWindow {
  // Ten columns make 9 the last valid x, which the Cell tab test relies on.
  ScreenWindow() : terminal(10, 5) {}

  // Draws one frame, with the ImGui state in `view` and the pick carried over from earlier calls.
  // A fresh terminal has its primary screen active, so the default `number` gives no warning,
  // while passing the alternate key creates a mismatch without switching screens.
  std::vector<std::string> frame(ScreenKey number = ScreenKey::primary, bool visible = true) {
    return TestFrame::lines(view.frame([&] {
      terminal::Terminal& t = *terminal.terminal;
      renderScreen(visible, pick, t.screen(), t.colors.palette, number, t.screens.active_key,
                   t.flags.modify_other_keys_2);
    }));
  }

  // The window's one tab bar.
  static ImGuiTabBar& tabBar() {
    // Valid only once a frame has drawn the bar. The count check makes index 0 unambiguous; it is
    // an EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
    ImGuiContext& g = *ImGui::GetCurrentContext();
    EXPECT_EQ(g.TabBars.GetMapSize(), 1);
    return *g.TabBars.TryGetMapData(0);
  }
  // ImGui keeps the tab names in one shared buffer, and a tab stores only its offset into it. The
  // buffer is refilled as the bar is drawn, so anything kept past the next frame must be copied,
  // as tabNames and shownTab do.
  static const char* tabName(const ImGuiTabItem& tab) { return tabBar().TabsNames.Buf.Data + tab.NameOffset; }
  static std::vector<std::string> tabNames() {
    std::vector<std::string> names;
    for (const ImGuiTabItem& tab : tabBar().Tabs) names.emplace_back(tabName(tab));
    return names;
  }
  // The tab whose contents the last frame drew.
  static std::string shownTab() {
    // Gives an empty string when no tab is recorded as visible, so a comparison fails cleanly
    // instead of reading through null.
    const ImGuiTabItem* tab = ImGui::TabBarFindTabByID(&tabBar(), tabBar().VisibleTabId);
    return tab != nullptr ? tabName(*tab) : "";
  }
  // Selects the tab `label` from the next frame on.
  static void selectTab(std::string_view label) {
    for (const ImGuiTabItem& tab : tabBar().Tabs) {
      // ImGui picks this field up when it next lays out the bar. A label that matches no tab
      // leaves the selection alone.
      if (label == tabName(tab)) tabBar().NextSelectedTabId = tab.ID;
    }
  }

  StreamTerminal terminal;
  Inspector::CellPick pick;
  TestFrame view;
};

// The rows under the header `header`, up to the next line that is not a
// table row.
std::vector<std::string> under(const std::vector<std::string>& lines, const std::string& header) {
  // A missing header leaves `begin` at the end, so the result is empty. Otherwise the header
  // itself is stepped over before the search for the first line that does not start with "|".
  auto begin = std::find(lines.begin(), lines.end(), header);
  if (begin != lines.end()) ++begin;
  auto end = std::find_if(begin, lines.end(), [](const std::string& l) { return !l.starts_with("|"); });
  return {begin, end};
}

// `lines` comes from the first frame, in which ImGui already shows the first tab's contents. It
// records which tab is visible only when it lays out the bar again, so a second frame comes before
// shownTab.
TEST(ScreenView, TheInfoTabShowsFirstWithItsFiveSections) {
  ScreenWindow window;
  const std::vector<std::string> lines = window.frame();
  EXPECT_EQ(ScreenWindow::tabNames(), (std::vector<std::string>{"Info", "Cell", "PageList"}));
  window.frame();
  EXPECT_EQ(ScreenWindow::shownTab(), "Info");
  std::vector<std::string> headers;
  for (const std::string& line : lines) {
    if (line.starts_with("### ")) headers.push_back(line);
  }
  EXPECT_EQ(headers, (std::vector<std::string>{"### Cursor ###", "### Keyboard ###", "### Semantic Prompt ###",
                                               "### Kitty Graphics ###", "### Other Screen State ###"}));
  // A fresh terminal has its cursor at the origin with an unset foreground, so these two rows show
  // that both halves of the Cursor section were drawn.
  EXPECT_TRUE(TestFrame::hasLine(lines, "| Position (x, y) (?) | (0, 0) |"));
  EXPECT_TRUE(TestFrame::hasLine(lines, "| Foreground (?) | default |"));
}

TEST(ScreenView, LegacyKeyboardShowsTheModifyKeysFlag) {
  ScreenWindow window;
  EXPECT_EQ(under(window.frame(), "### Keyboard ###"),
            (std::vector<std::string>{"| Mode | legacy |", "| Xterm modify keys | false |"}));
  // The flag is set directly on the terminal, and the next frame must show it, since nothing is
  // cached between frames.
  window.terminal.terminal->flags.modify_other_keys_2 = true;
  EXPECT_EQ(under(window.frame(), "### Keyboard ###"),
            (std::vector<std::string>{"| Mode | legacy |", "| Xterm modify keys | true |"}));
}

TEST(ScreenView, KittyKeyboardShowsEachFlag) {
  ScreenWindow window;
  // CSI > 5 u pushes kitty keyboard flags of 5, which is 1 + 4: disambiguate and
  // report_alternates. The exact comparison also proves that the legacy modify-keys row is gone.
  window.terminal.feed("\x1b[>5u");
  EXPECT_EQ(under(window.frame(), "### Keyboard ###"), (std::vector<std::string>{
                                                           "| Mode | kitty |",
                                                           "| disambiguate | true |",
                                                           "| report_events | false |",
                                                           "| report_alternates | true |",
                                                           "| report_all | false |",
                                                           "| report_associated | false |",
                                                       }));
}

TEST(ScreenView, SemanticPromptState) {
  ScreenWindow window;
  EXPECT_EQ(under(window.frame(), "### Semantic Prompt ###"),
            (std::vector<std::string>{"| Seen (?) | [ ] |", "| Click Handling (?) | (none) |"}));
  // An OSC 133 prompt mark, ended by ESC and a backslash. It sets the seen state and the click
  // handling together.
  window.terminal.feed("\x1b]133;A;cl=m\x1b\\");
  EXPECT_EQ(under(window.frame(), "### Semantic Prompt ###"),
            (std::vector<std::string>{"| Seen (?) | [x] |", "| Click Handling (?) | cl=multiple |"}));
  // A later mark replaces the `cl` setting. Index 1 is the Click Handling row, below Seen.
  window.terminal.feed("\x1b]133;A;click_events=1\x1b\\");
  EXPECT_EQ(under(window.frame(), "### Semantic Prompt ###")[1], "| Click Handling (?) | click_events |");
}

TEST(ScreenView, KittyGraphicsAndScreenMemory) {
  ScreenWindow window;
  const terminal::Screen& screen = window.terminal.screen();
  const std::vector<std::string> lines = window.frame();
  // The default limit divides evenly: 320000000 / 1024 = 312500.
  EXPECT_EQ(under(lines, "### Kitty Graphics ###"), (std::vector<std::string>{
                                                        "| Memory Usage | 0 bytes (0 KiB) |",
                                                        "| Memory Limit | 320000000 bytes (312500 KiB) |",
                                                        "| Image Count | 0 |",
                                                        "| Placement Count | 0 |",
                                                        "| Image Loading | false |",
                                                    }));
  // Page memory is read from the screen instead of being written out as numbers, so the test
  // checks the formatting and not a particular allocation size.
  const std::size_t used = screen.pages.page_size;
  const std::size_t limit = screen.pages.maxSize();
  EXPECT_EQ(under(lines, "### Other Screen State ###"),
            (std::vector<std::string>{
                "| Memory Usage | " + std::to_string(used) + " bytes (" + std::to_string(used / 1024) + " KiB) |",
                "| Memory Limit | " + std::to_string(limit) + " bytes (" + std::to_string(limit / 1024) + " KiB) |",
                "| Viewport Location | active |",
            }));
  // A zero limit switches the section to its disabled line. The change can fail, and the check
  // after it would then mean nothing.
  ASSERT_TRUE(window.terminal.screen().kitty_images.setLimit(0));
  EXPECT_TRUE(TestFrame::hasLine(window.frame(), "(Kitty graphics are disabled)"));
}

TEST(ScreenView, TheCellAndPageListTabs) {
  ScreenWindow window;
  // Creates the tab bar that selectTab searches.
  window.frame();
  ScreenWindow::selectTab("Cell");
  // Far outside the 10 by 5 grid, so that drawing the Cell tab has to pull the pick back: x goes
  // from 300 to 9.
  window.pick = {300, 300, terminal::point::Tag::active};
  const std::vector<std::string> cell = window.frame();
  EXPECT_EQ(ScreenWindow::shownTab(), "Cell");
  EXPECT_TRUE(TestFrame::hasLine(cell, "Cell Inspector"));
  // The cursor header belongs to the Info tab, so its absence shows that only the selected tab was
  // drawn.
  EXPECT_FALSE(TestFrame::hasLine(cell, "### Cursor ###"));
  EXPECT_EQ(window.pick.x, 9);
  ScreenWindow::selectTab("PageList");
  window.frame();
  const std::vector<std::string> pages = window.frame();
  // Matches the start only, as the help text goes on after these words.
  EXPECT_TRUE(std::any_of(pages.begin(), pages.end(),
                          [](const std::string& l) { return l.starts_with("PageList manages the backing pages"); }));
}

TEST(ScreenView, AnInactiveScreenIsMarkedBelowTheTabs) {
  ScreenWindow window;
  const std::string warning = "\xE2\x9A\xA0 Viewing inactive screen";
  EXPECT_FALSE(TestFrame::hasLine(window.frame(), warning));
  const std::vector<std::string> lines = window.frame(ScreenKey::alternate);
  const auto shown = std::find(lines.begin(), lines.end(), warning);
  // Must stop the test on failure, because the neighbours of `shown` are read next.
  ASSERT_NE(shown, lines.end());
  // After the tab's contents, then a separator.
  EXPECT_TRUE(std::prev(shown)->starts_with("| Viewport Location |"));
  ASSERT_NE(std::next(shown), lines.end());
  // ImGui logs a separator as a row of dashes.
  EXPECT_EQ(*std::next(shown), "--------------------------------");
}

// Passes the alternate key as well, so the inactive-screen warning would appear if the visibility
// check came too late.
TEST(ScreenView, AHiddenWindowDrawsNothing) {
  ScreenWindow window;
  EXPECT_TRUE(window.frame(ScreenKey::alternate, false).empty());
}

}  // namespace
}  // namespace nimbrel::inspector
