/*
 * Holds the fixed facts about each sidebar tab in one constant table, and answers the questions
 * about a tab from it. A tab's case value is its row number, so the accessors are plain lookups,
 * while fromRaw searches the raw column and turns the row found back into a tab. The strip and the
 * More menu are picked out by the list column and sorted by position. These lists are built at
 * first use and kept for the rest of the program.
 */
#include "terminal/sidebar/RightSidebarTab.h"

#include <algorithm>
#include <array>
#include <vector>

#include "base/LocalizedText.h"

namespace vorlix {

namespace {

// A text shown as it stands when it has no key.
struct TabText {
  // Two texts may share one key and then get the same translation, whatever their English says.
  std::string_view key;
  // Shown directly without a key, otherwise handed to the lookup along with the key.
  std::string_view english;

  std::string shown() const { return key.empty() ? std::string(english) : localizedText(key, english); }
};

enum class TabList : std::uint8_t { strip, more };

// Both the strings and the keys are views of literals, which lets the whole table be a constant.
struct TabFacts {
  std::string_view caseName;
  // The form that fromRaw accepts. It differs from the case name where that has a capital, as with
  // "local-llm" and localLlm, and it must be unique, since the search stops at the first match.
  std::string_view raw;
  TabText title;
  TabText help;
  std::string_view symbol;
  // Each tab sits in exactly one list, so it is offered either in the strip or in the menu.
  TabList list;
  // Counts from 1 separately in each list: the strip uses 1 to 5 and the More menu 1 to 14. To
  // move a tab, renumber its neighbours in the same list; the rows themselves must stay where they
  // are.
  int position;
};

// Row n is case n.
constexpr std::array<TabFacts, 19> tab_facts{{
    {"agent", "agent", {"sidebar.right.tab.agent", "Agent"}, {"sidebar.right.tab.agent", "Agent"}, "sparkles",
     TabList::strip, 1},
    {"prompts", "prompts", {"sidebar.right.tab.prompts", "Prompts"},
     {"sidebar.right.tab.prompts", "Prompts"}, "text.bubble", TabList::strip, 2},
    {"jobs", "jobs", {"sidebar.right.tab.jobs", "Jobs"}, {"sidebar.right.tab.jobs", "Background jobs"},
     "clock.arrow.circlepath", TabList::more, 5},
    {"queue", "queue", {"sidebar.right.tab.queue", "Queue"}, {"sidebar.right.tab.queue.a11y", "Command queue"},
     "list.bullet.indent", TabList::strip, 3},
    {"connections", "connections", {"", "Conn"}, {"", "Connections"}, "network", TabList::more, 6},
    {"files", "files", {"sidebar.right.tab.files", "Files"}, {"sidebar.right.tab.files.a11y", "File browser"},
     "folder", TabList::strip, 4},
    {"plugins", "plugins", {"", "Plugins"}, {"", "Plugins"}, "puzzlepiece.extension", TabList::more, 13},
    {"browser", "browser", {"sidebar.right.tab.browser", "Web"}, {"sidebar.right.tab.browser.a11y", "Browser"},
     "globe", TabList::strip, 5},
    {"notes", "notes", {"sidebar.right.tab.notes", "Notes"}, {"sidebar.right.tab.notes.a11y", "Project notes"},
     "note.text", TabList::more, 4},
    {"chat", "chat", {"sidebar.right.tab.chat", "Chat"},
     {"sidebar.right.tab.chat.a11y", "Chat: the project's message threads, shared with its agents"},
     "bubble.left.and.bubble.right", TabList::more, 1},
    {"kanban", "kanban", {"sidebar.right.tab.kanban", "Tasks"},
     {"sidebar.right.tab.kanban.a11y", "Tasks: the project's Kanban board"}, "checklist", TabList::more, 2},
    {"review", "review", {"sidebar.right.tab.review", "Review"},
     {"sidebar.right.tab.review.a11y", "Review: notes on the working diff, sent to the agent as one message"},
     "text.bubble", TabList::more, 3},
    {"workflows", "workflows", {"sidebar.right.tab.workflows", "Flows"},
     {"sidebar.right.tab.workflows.a11y", "Workflows: runbooks, browser actions, tab-monitor rules"},
     "arrow.triangle.branch", TabList::more, 10},
    {"localLlm", "local-llm", {"sidebar.right.tab.localLlm", "Local LLM"},
     {"sidebar.right.tab.localLlm.a11y", "Local LLM: installed models, pulls, running models, inline chat"}, "cube",
     TabList::more, 11},
    {"activity", "activity", {"sidebar.right.tab.activity", "Activity"},
     {"sidebar.right.tab.activity.a11y", "Activity Monitor: running processes by CPU and memory"},
     "waveform.path.ecg", TabList::more, 12},
    {"help", "help", {"sidebar.right.tab.help", "Help"}, {"sidebar.right.tab.help.a11y", "Help"},
     "questionmark.circle", TabList::more, 14},
    {"devices", "devices", {"sidebar.right.tab.devices", "Devices"},
     {"sidebar.right.tab.devices.a11y", "iOS simulators: boot, shutdown, erase"}, "iphone", TabList::more, 9},
    {"docker", "docker", {"", "Docker"},
     {"sidebar.right.tab.docker.a11y", "Docker: running containers, images, compose, ports"}, "shippingbox",
     TabList::more, 8},
    {"accessKeys", "access-keys", {"sidebar.right.tab.accessKeys", "Keys"},
     {"sidebar.right.tab.accessKeys.a11y", "Access keys: API keys for integrations, stored in the Keychain"},
     "key.horizontal", TabList::more, 7},
}};
// Ties the table's size to the last case, which keeps lookups by value in range. It does not look
// at the order of the rows, so a new case needs its row at the same place as in the enum.
static_assert(tab_facts.size() == RightSidebarTab::accessKeys + 1);

const TabFacts& factsOf(RightSidebarTab tab) { return tab_facts[tab.value()]; }

// The inverse of factsOf; the row must be below the table's size.
RightSidebarTab tabOfRow(std::size_t row) { return static_cast<RightSidebarTab::Case>(row); }

// Rows come in enum order and are then sorted by position. For the More menu, jobs (row 2,
// position 5) is collected first but ends up behind chat (row 9, position 1) and notes (row 8,
// position 4).
std::vector<RightSidebarTab> tabsListedIn(TabList list) {
  std::vector<RightSidebarTab> tabs;
  for (std::size_t row = 0; row < tab_facts.size(); ++row) {
    if (tab_facts[row].list == list) tabs.push_back(tabOfRow(row));
  }
  std::ranges::sort(tabs, {}, &RightSidebarTab::position);
  return tabs;
}

}  // namespace

// Compares whole strings, so an unknown, padded or differently cased value runs to the end and
// gives none.
std::optional<RightSidebarTab> RightSidebarTab::fromRaw(std::string_view raw) {
  const auto found = std::ranges::find(tab_facts, raw, &TabFacts::raw);
  if (found == tab_facts.end()) return std::nullopt;
  return tabOfRow(static_cast<std::size_t>(found - tab_facts.begin()));
}

std::span<const RightSidebarTab> RightSidebarTab::allCases() {
  // The span returned points into this static vector, so callers may keep it without owning
  // anything.
  static const std::vector<RightSidebarTab> cases = [] {
    std::vector<RightSidebarTab> tabs;
    for (std::size_t row = 0; row < tab_facts.size(); ++row) tabs.push_back(tabOfRow(row));
    return tabs;
  }();
  return cases;
}

std::span<const RightSidebarTab> RightSidebarTab::stripTabs() {
  static const std::vector<RightSidebarTab> tabs = tabsListedIn(TabList::strip);
  return tabs;
}

std::span<const RightSidebarTab> RightSidebarTab::moreMenuTabs() {
  static const std::vector<RightSidebarTab> tabs = tabsListedIn(TabList::more);
  return tabs;
}

std::string_view RightSidebarTab::rawValue() const { return factsOf(*this).raw; }
std::string_view RightSidebarTab::caseName() const { return factsOf(*this).caseName; }
// Title and help are made into a new string at each call, while the raw value, case name and
// symbol are views into the table.
std::string RightSidebarTab::title() const { return factsOf(*this).title.shown(); }
std::string RightSidebarTab::helpText() const { return factsOf(*this).help.shown(); }
std::string_view RightSidebarTab::symbolName() const { return factsOf(*this).symbol; }
bool RightSidebarTab::isInMoreMenu() const { return factsOf(*this).list == TabList::more; }
int RightSidebarTab::position() const { return factsOf(*this).position; }

}  // namespace vorlix
