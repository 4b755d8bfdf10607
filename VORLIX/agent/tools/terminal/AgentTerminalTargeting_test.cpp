/*
 * Checks target resolution, the open-tabs summary and the mode refusal on hand-built snapshots, so
 * no terminal window is needed. Expected refusals are spelled out in full because the model reads
 * that text, and a change of wording in the implementation has to be made here too. The first test
 * runs a table of argument pairs, each with its own list of tabs; the others call one function
 * directly with edge values.
 */
#include "agent/tools/terminal/AgentTerminalTargeting.h"

#include <algorithm>
#include <cctype>

#include <gtest/gtest.h>

namespace vorlix {
namespace {

using AgentTerminalTargeting::Resolution;
using AgentTerminalTargeting::TabSnapshot;

// Takes unsigned char because std::tolower is undefined for negative char values.
std::string lowered(std::string text) {
  std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// One tab more than the six that refusals list, so the "more" ending comes into play. Titles run
// from "tab 0" to "tab 6", and each tab has an id and pane of its own.
std::vector<TabSnapshot> sevenTabs() {
  std::vector<TabSnapshot> tabs;
  for (int at = 0; at < 7; ++at) tabs.push_back({UUID(), {UUID()}, std::nullopt, "tab " + std::to_string(at)});
  return tabs;
}

TEST(AgentTerminalTargetingTest, ArgumentsResolveToAPaneARefusalOrNoTarget) {
  const UUID a1, a2, b1, gone;
  // The focus is on the second pane, so a result of a2 can't be mistaken for the first-pane
  // fallback.
  const TabSnapshot tabA{.tabId = UUID(), .paneIds = {a1, a2}, .focusedPaneId = a2, .title = "build"};
  // The focused id is not among the panes, as happens after a split closes; resolving this tab has
  // to fall back to b1.
  const TabSnapshot tabB{.tabId = UUID(), .paneIds = {b1}, .focusedPaneId = gone, .title = std::nullopt};
  const TabSnapshot empty{.tabId = UUID(), .paneIds = {}, .focusedPaneId = std::nullopt, .title = std::nullopt};
  const std::vector<TabSnapshot> tabs{tabA, tabB, empty};
  const std::string tabAId = tabA.tabId.string();
  const std::string unknownTab = UUID().string();
  // Just the first tab has a title, so the other two appear as bare ids without parentheses or
  // quotes.
  const std::string summary =
      "Open tabs: " + tabA.tabId.string() + " (“build”), " + tabB.tabId.string() + ", " + empty.tabId.string() + ".";
  // Every case brings its own tabs, which lets some pass none, or the same tab twice to make an id
  // ambiguous.
  struct Case {
    std::string label;
    std::optional<std::string> tab, pane;
    std::vector<TabSnapshot> tabs;
    Resolution expected;
  };
  // The same bad pane id gives different results by path: with a tab it is a refusal that quotes
  // the text as given, alone it is legacy. The id `gone` is legacy too, although tabB names it as
  // focused, because a lone pane is looked up among the listed panes and not the focus. The
  // lower-case cases show that ids match by value and not by spelling.
  const std::vector<Case> cases{
      {"no arguments", std::nullopt, std::nullopt, tabs, Resolution::legacy()},
      {"not-a-uuid tab", "tab-1", a1.string(), tabs,
       Resolution::failed("`tab_id` tab-1 isn't a tab id. Call `list_all_tabs` for current ids.")},
      {"unknown tab, no tabs", unknownTab, std::nullopt, {},
       Resolution::failed("No open tab with id " + unknownTab +
                          " — it may have closed. No terminal tabs are open. Call `list_all_tabs` for their panes.")},
      {"unknown tab", unknownTab, std::nullopt, tabs,
       Resolution::failed("No open tab with id " + unknownTab + " — it may have closed. " + summary +
                          " Call `list_all_tabs` for their panes.")},
      {"two tabs of one id", tabAId, std::nullopt, {tabA, tabA},
       Resolution::failed("More than one tab answers to id " + tabAId +
                          ", so the target is ambiguous. Call `list_all_tabs` and target a pane by `pane_id`.")},
      {"tab and its pane", tabAId, a1.string(), tabs, Resolution::pane(a1)},
      {"tab and another tab's pane", tabAId, b1.string(), tabs,
       Resolution::failed("No pane with id " + b1.string() + " in tab " + tabAId +
                          " — the split may have closed. Call `list_all_tabs` to see the tab's panes.")},
      {"tab and a non-uuid pane", tabAId, "p", tabs,
       Resolution::failed("No pane with id p in tab " + tabAId +
                          " — the split may have closed. Call `list_all_tabs` to see the tab's panes.")},
      {"tab alone: its focused pane", tabAId, std::nullopt, tabs, Resolution::pane(a2)},
      {"tab whose focused pane closed: its first", tabB.tabId.string(), std::nullopt, tabs, Resolution::pane(b1)},
      {"tab without panes", empty.tabId.string(), std::nullopt, tabs,
       Resolution::failed("Tab " + empty.tabId.string() + " has no terminal panes.")},
      {"lone pane of one tab", std::nullopt, b1.string(), tabs, Resolution::pane(b1)},
      {"lone pane of two tabs", std::nullopt, b1.string(), {tabB, tabB},
       Resolution::failed("More than one tab holds pane " + b1.string() +
                          ", so the target is ambiguous. Call `list_all_tabs`.")},
      {"lone unknown pane", std::nullopt, gone.string(), tabs, Resolution::legacy()},
      {"lone non-uuid pane", std::nullopt, "pane-2", tabs, Resolution::legacy()},
      {"lower-case ids", lowered(tabAId), lowered(a1.string()), tabs, Resolution::pane(a1)},
      {"lower-case lone pane", std::nullopt, lowered(b1.string()), tabs, Resolution::pane(b1)},
  };
  for (const Case& c : cases) {
    // Compares kind, pane id and failure text together, and the label tells which row failed.
    EXPECT_EQ(AgentTerminalTargeting::resolve(c.tab, c.pane, c.tabs), c.expected) << c.label;
  }
}

TEST(AgentTerminalTargetingTest, TheSummaryNamesSixTabsOnOneLineEach) {
  EXPECT_EQ(AgentTerminalTargeting::openTabsSummary({}, 6), "No terminal tabs are open.");
  const std::vector<TabSnapshot> tabs = sevenTabs();
  std::string expected = "Open tabs: ";
  for (int at = 0; at < 6; ++at) {
    expected += (at > 0 ? ", " : "") + tabs[at].tabId.string() + " (“tab " + std::to_string(at) + "”)";
  }
  // Six of the seven tabs are named and the seventh is counted.
  EXPECT_EQ(AgentTerminalTargeting::openTabsSummary(tabs, 6), expected + ", and 1 more.");
  // A limit of 0 still names one tab, which leaves 6 of the 7 to be counted.
  EXPECT_EQ(AgentTerminalTargeting::openTabsSummary(tabs, 0),
            "Open tabs: " + tabs[0].tabId.string() + " (“tab 0”), and 6 more.");

  // Trimming drops the outer spaces and the newline becomes a space. "first line é second line,
  // which runs onw" is then exactly 40 characters, with é counted once though it takes two bytes
  // in UTF-8; a byte count would cut one letter earlier.
  const std::string fifty = "  first line é\nsecond line, which runs onward and on  ";
  const TabSnapshot titled{UUID(), {}, std::nullopt, fifty};
  EXPECT_EQ(AgentTerminalTargeting::openTabsSummary(std::vector{titled}, 6),
            "Open tabs: " + titled.tabId.string() + " (“first line é second line, which runs onw…”).");
  // Nothing is left of this title after trimming, so the tab is listed like one without a title.
  const TabSnapshot blank{UUID(), {}, std::nullopt, " \n "};
  EXPECT_EQ(AgentTerminalTargeting::openTabsSummary(std::vector{blank}, 6), "Open tabs: " + blank.tabId.string() + ".");
}

TEST(AgentTerminalTargetingTest, OnlyWritingToolsOutsideFullModeAreRefused) {
  // Reading is allowed even in the strictest mode shown here, and writing is allowed in full mode;
  // both conditions have to fail for a refusal.
  EXPECT_EQ(AgentTerminalTargeting::modeRefusal("read_terminal", false, AgentMode::observe, "web"), std::nullopt);
  EXPECT_EQ(AgentTerminalTargeting::modeRefusal("send_keys", true, AgentMode::full, "web"), std::nullopt);
  // Without a project name the sentence says "its project" and leaves out the quotes.
  EXPECT_EQ(AgentTerminalTargeting::modeRefusal("send_keys", true, AgentMode::dryRun, std::nullopt),
            "That tab belongs to its project, which is in Dry run mode, so `send_keys` can't write to it. Change the "
            "project's mode in VORLIX to drive it.");
  EXPECT_EQ(AgentTerminalTargeting::modeRefusal("run_command", true, AgentMode::observe, "web"),
            "That tab belongs to project “web”, which is in Observe (read-only) mode, so `run_command` can't write to "
            "it. Change the project's mode in VORLIX to drive it.");
  // Guards the size of the list, so adding or removing a targeted tool means updating this number
  // as well.
  EXPECT_EQ(AgentTerminalTargeting::targetedToolNames().size(), 11u);
}

}  // namespace
}  // namespace vorlix
