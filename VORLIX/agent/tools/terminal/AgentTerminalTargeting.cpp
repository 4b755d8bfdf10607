/*
 * Matches the ids a tool was given against plain snapshots of the open tabs, and looks up the live
 * surface afterwards. Because the matching works on copies, resolve can be run without any window,
 * while resolveSurface reads the windows, calls resolve and then searches the live panes for the
 * id it got. A tab id takes the strict path, where a mismatch is a refusal; a pane id alone may
 * fall back to legacy. The refusal texts tell the model which tool to call next.
 */
#include "agent/tools/terminal/AgentTerminalTargeting.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "agent/tools/ToolInput.h"
#include "base/TrimmedText.h"
#include "base/UserCharacters.h"
#include "bridge/SurfaceViewModel.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix::AgentTerminalTargeting {
namespace {

// Counted in user characters, not bytes, so the cut does not land inside a multi-byte letter.
constexpr std::size_t summary_title_characters = 40;
constexpr int refusal_summary_limit = 6;

// Returns all matches so the caller can tell none, one and several apart. The pointers refer into
// the caller's span and are valid as long as its tabs are.
std::vector<const TabSnapshot*> tabsWithId(std::span<const TabSnapshot> tabs, const UUID& id) {
  std::vector<const TabSnapshot*> found;
  for (const TabSnapshot& tab : tabs) {
    if (tab.tabId == id) found.push_back(&tab);
  }
  return found;
}

// A named pane has to belong to this tab; text that isn't a UUID gets the same refusal as an
// unknown id. Without a pane, the focused one is chosen, then the first leaf.
Resolution resolveInTab(const TabSnapshot& tab, const std::string& tabText, const std::optional<std::string>& paneText) {
  if (paneText) {
    const std::optional<UUID> pane = UUID::fromString(*paneText);
    if (pane && std::ranges::find(tab.paneIds, *pane) != tab.paneIds.end()) return Resolution::pane(*pane);
    return Resolution::failed("No pane with id " + *paneText + " in tab " + tabText +
                              " — the split may have closed. Call `list_all_tabs` to see the tab's panes.");
  }
  // The focused id may be stale, so it counts only if the tab still lists it. Otherwise the first
  // pane is taken, which is why the empty list is ruled out before front().
  if (tab.focusedPaneId && std::ranges::find(tab.paneIds, *tab.focusedPaneId) != tab.paneIds.end()) {
    return Resolution::pane(*tab.focusedPaneId);
  }
  if (tab.paneIds.empty()) return Resolution::failed("Tab " + tabText + " has no terminal panes.");
  return Resolution::pane(tab.paneIds.front());
}

Resolution resolveTab(const std::string& tabText, const std::optional<std::string>& paneText,
                      std::span<const TabSnapshot> tabs) {
  const std::optional<UUID> tabId = UUID::fromString(tabText);
  if (!tabId) return Resolution::failed("`tab_id` " + tabText + " isn't a tab id. Call `list_all_tabs` for current ids.");
  const std::vector<const TabSnapshot*> found = tabsWithId(tabs, *tabId);
  if (found.empty()) {
    return Resolution::failed("No open tab with id " + tabText + " — it may have closed. " +
                              openTabsSummary(tabs, refusal_summary_limit) + " Call `list_all_tabs` for their panes.");
  }
  // Refused before the pane id is looked at, so even a valid pane does not settle which tab is
  // meant. Passing the pane id without the tab id takes the other path.
  if (found.size() > 1) {
    return Resolution::failed("More than one tab answers to id " + tabText +
                              ", so the target is ambiguous. Call `list_all_tabs` and target a pane by `pane_id`.");
  }
  return resolveInTab(*found.front(), tabText, paneText);
}

// An unreadable or unknown id is no refusal here, unlike inside a tab: legacy lets the tool ask
// its own pane host, which may know the id.
Resolution resolveLonePane(const std::string& paneText, std::span<const TabSnapshot> tabs) {
  const std::optional<UUID> pane = UUID::fromString(paneText);
  if (!pane) return Resolution::legacy();
  // Counts tabs, not occurrences: a pane shared by two tabs is ambiguous.
  const auto holders = std::ranges::count_if(
      tabs, [&](const TabSnapshot& tab) { return std::ranges::find(tab.paneIds, *pane) != tab.paneIds.end(); });
  if (holders == 0) return Resolution::legacy();
  if (holders > 1) {
    return Resolution::failed("More than one tab holds pane " + paneText +
                              ", so the target is ambiguous. Call `list_all_tabs`.");
  }
  return Resolution::pane(*pane);
}

std::optional<std::string> titleOf(const TerminalController& controller) {
  // An empty override is treated as no override and gives way to the focused pane's title.
  if (controller.titleOverride && !controller.titleOverride->empty()) return controller.titleOverride;
  const std::shared_ptr<SurfaceViewModel> focused = controller.focusedSurface();
  return focused ? std::optional(focused->titleState.title.get()) : std::nullopt;
}

// One line, at most 40 characters and "…".
std::string summaryTitle(std::string title) {
  std::ranges::replace(title, '\n', ' ');
  // The view points into the by-value title, so both returns copy it into a new string.
  const std::string_view trimmed = trimming(title, isWhiteSpace);
  if (userCharacters(trimmed).size() <= summary_title_characters) return std::string(trimmed);
  return std::string(firstUserCharacters(trimmed, summary_title_characters)) + "…";
}

std::shared_ptr<SurfaceViewModel> liveSurface(const UUID& id) {
  for (const std::shared_ptr<SurfaceViewModel>& pane : TerminalController::allPanes()) {
    if (pane->id == id) return pane;
  }
  return nullptr;
}

}  // namespace

// Built once, on the first call. The transparent std::less<> lets a string_view be looked up
// without making a std::string.
const std::set<std::string, std::less<>>& targetedToolNames() {
  static const std::set<std::string, std::less<>> names{
      "read_terminal", "send_keys",  "terminal_press_enter", "terminal_press_key", "run_command", "queue_command",
      "queue_list",    "queue_clear", "queue_remove",        "queue_run_next",     "queue_move",
  };
  return names;
}

std::vector<TabSnapshot> currentTabs() {
  std::vector<TabSnapshot> tabs;
  for (const TerminalController* controller : TerminalController::all()) {
    TabSnapshot tab{.tabId = controller->tabScopeId(), .paneIds = {}, .focusedPaneId = std::nullopt, .title = titleOf(*controller)};
    for (const std::shared_ptr<SurfaceViewModel>& leaf : controller->surfaceTree.get()) tab.paneIds.push_back(leaf->id);
    // Copied without checking that the tree still holds the pane; resolveInTab makes that check.
    if (const std::shared_ptr<SurfaceViewModel> focused = controller->focusedSurface()) tab.focusedPaneId = focused->id;
    tabs.push_back(std::move(tab));
  }
  return tabs;
}

Resolution resolve(const std::optional<std::string>& tabId, const std::optional<std::string>& paneId,
                   std::span<const TabSnapshot> tabs) {
  // The tab id decides first, and a pane id then merely picks within that tab.
  if (tabId) return resolveTab(*tabId, paneId, tabs);
  if (paneId) return resolveLonePane(*paneId, tabs);
  return Resolution::legacy();
}

SurfaceResolution resolveSurface(const nlohmann::json& input) {
  const std::vector<TabSnapshot> tabs = currentTabs();
  Resolution resolution = resolve(toolInputString(input, "tab_id"), toolInputString(input, "pane_id"), tabs);
  // Failure and legacy both come back with a null surface, so a caller has to read the kind to
  // tell a refusal from no target.
  if (resolution.kind != Resolution::Kind::pane) return {nullptr, std::move(resolution)};
  std::shared_ptr<SurfaceViewModel> surface = liveSurface(*resolution.paneId);
  // The snapshot and this lookup are separate reads of the windows, so the id can match the first
  // and be missing from the second.
  if (!surface) return {nullptr, Resolution::failed("That pane closed while the call was being resolved.")};
  return {std::move(surface), std::move(resolution)};
}

std::shared_ptr<SurfaceViewModel> targetSurface(const nlohmann::json& input) { return resolveSurface(input).surface; }

std::string openTabsSummary(std::span<const TabSnapshot> tabs, int limit) {
  if (tabs.empty()) return "No terminal tabs are open.";
  // The limit is raised to at least 1 before the cast, since a negative int would turn into a huge
  // size_t. With 7 tabs and limit 0, one is shown and the text ends in "and 6 more".
  const std::size_t shown = std::min(tabs.size(), static_cast<std::size_t>(std::max(limit, 1)));
  std::string text = "Open tabs: ";
  for (std::size_t at = 0; at < shown; ++at) {
    if (at > 0) text += ", ";
    text += tabs[at].tabId.string();
    const std::string title = summaryTitle(tabs[at].title.value_or(""));
    if (!title.empty()) text += " (“" + title + "”)";
  }
  if (shown < tabs.size()) text += ", and " + std::to_string(tabs.size() - shown) + " more";
  return text + ".";
}

std::optional<std::string> modeRefusal(std::string_view toolName, bool writes, AgentMode mode,
                                       const std::optional<std::string>& projectName) {
  if (!writes || mode == AgentMode::full) return std::nullopt;
  const std::string subject = projectName ? "project “" + *projectName + "”" : std::string("its project");
  // Any mode other than full and observe gets the dry-run label, so a new AgentMode value needs
  // its own case here.
  const std::string_view label = mode == AgentMode::observe ? "Observe (read-only)" : "Dry run";
  return "That tab belongs to " + subject + ", which is in " + std::string(label) + " mode, so `" +
         std::string(toolName) + "` can't write to it. Change the project's mode in VORLIX to drive it.";
}

}  // namespace vorlix::AgentTerminalTargeting
