// vorlix-sidebar: the sidebars' logic without a window, over the user
// defaults of the XDG folders of its environment, for tests and reviewers.
//
//   vorlix-sidebar tabs                  each right-sidebar tab as one JSON line, in case order
//   vorlix-sidebar right-open            the tab a new window's right sidebar opens on
//   vorlix-sidebar right-select RAW      selects that tab: "ok", or "error unknown tab" and exit 1
//   vorlix-sidebar header JSON           the right-sidebar header of {"selected": RAW, "registered": "all" or
//                                        [RAW...], "unread": N, "overdue": M}: {"strip", "more", "hide"}
//   vorlix-sidebar right-focus JSON [N]  N right sidebars (2 by default) asked to focus the tab JSON
//                                        names; the tab each then shows, on one line
//   vorlix-sidebar tab-drag              tab drags in the tab lists, commands on standard input
//                                        (vorlix-sidebar-tabdrag.cpp)
//   vorlix-sidebar glyph NAME COLORHEX   a project's {"initial", "color"}; both JSON, COLORHEX may be null
//   vorlix-sidebar project-menu JSON     the entries of the menu of {"project", "runActions", "worktreeWindows"}
//   vorlix-sidebar bubble-place JSON     [x, y, w, h] of a hover bubble of {"edge", "anchor", "size", "screens", "main"}
//   vorlix-sidebar tile JSON             the look of the rail tile of {"project", "isActive", "tabCount",
//                                        "isDropTarget", "hasImage"}
//   vorlix-sidebar age SECONDS           the short age of a date SECONDS ago (negative: ahead)
//   vorlix-sidebar snippet-preview JSON  the snippet preview of the JSON string, as a JSON string
//   vorlix-sidebar section-header JSON COUNT true|false
//                                        a section header's {"title", "count", "accessibilityLabel"}
//                                        for the JSON string title, expanded or not
//   vorlix-sidebar recent                the recent folders, commands on standard input
//   vorlix-sidebar collapse              the folded sections, commands on standard input
//                                        (both vorlix-sidebar-stores.cpp)
//   vorlix-sidebar displayed JSON        the tab-group positions the tab list keeps of {"mode",
//                                        "currentProjectId", "projects": [{"id", "activeWorkspaceId"}],
//                                        "tabs": [{"projectId", "workspaceId"}]}, as a JSON array in order
//   vorlix-sidebar rank QUERY            the rail indices of the projects on standard input, ranked for
//                                        the JSON string QUERY, as a JSON array
//   vorlix-sidebar overflow              the overflow list's keyboard state, commands on standard input
//   vorlix-sidebar uuid-drop             the UUID drop delegate, commands on standard input
//                                        (all three vorlix-sidebar-overflow.cpp)
//   vorlix-sidebar tab-list JSON         the items the tab list stacks for {"currentProjectId",
//                                        "currentProjectFound", "workspaceSelector", "displayed": [positions],
//                                        "activeTabIndex", "pins", "archives" (counts), "pendingSpawnProjectId",
//                                        "mode", "highContrast", "collapsed"}: {"items": [names], "fills":
//                                        {"active", "surface"}, "rows": [{"index", "isActive", "showProjectIcon"}]}
//   vorlix-sidebar sections JSON         what the sections say for {"mode", "isOn", "pins": [{"displayName",
//                                        "folderPath"}], "archives": [{"name", "folderPath"}]}: {"filter":
//                                        [{"title", "tooltip", "selected"}], "broadcast": {"text", "symbol",
//                                        "tooltip"}, "pinned": [{"title", "hint", "tooltip"}], "archived":
//                                        [{"title", "tooltip", "accessibilityLabel", "hint"}]}
//   vorlix-sidebar tab-title JSON        the title of a tab of {"controller": "terminal"|"base"|"other",
//                                        "titleOverride", "windowTitle"}
//   vorlix-sidebar dialog KIND JSON      a project or workspace dialog as {"style", "message", "informative",
//                                        "buttons", "destructive", "escape", "checkboxes", "field"}, or none:
//                                        rename and delete take a project {"id", "name", "folderPath",
//                                        "workspaces": [{"id", "name", "folderPath", "isPrimary"}],
//                                        "activeWorkspaceId"}; agent-running a project's name; failures a
//                                        list of messages; folder-check a project, looking at the files
//                                        with HOME; uncommitted the name left, or null; missing-folder and
//                                        pull-request a workspace; pull-request-error a message
//                                        (vorlix-sidebar-dialogs.cpp)
//   vorlix-sidebar badges JSON           a tab's badges of {"summary": {"agentState", "agentReason",
//                                        "runningFor": seconds or null, "hasUnreadOutput", "isDirty",
//                                        "failedExitCode"}, "eligible"}: {"badges": ["unread", "attention",
//                                        "agent:STATE", "spinner", "exit:N"], "tooltip"}
//   vorlix-sidebar spinner SECONDS       the spinner of a command running SECONDS (or null): {"eligible", "timerIn"}
//   vorlix-sidebar stats JSON            the statistics line of {"rss", "cpu", "lastDuration", "foregroundPid"}:
//                                        {"rss", "cpu", "lastDuration", "durationTooltip"}
//   vorlix-sidebar tab-row JSON          what a tab row says of {"title", "isActive", "isPinned", "runtime":
//                                        {"gitBranch", "venvLabel", "lastCommand", "foregroundArgv"} or null,
//                                        "manifestTitle", "currentProjectId", "projects": [{"id", "name"}],
//                                        "showProjectIcon"}: {"shownTitle", "accessibilityLabel", "hint",
//                                        "menu": [{"title", "enabled", "role"}], "moveToProject": [{"title",
//                                        "checked"}]}, separators as {"title": null}
//   vorlix-sidebar move-tab JSON         a drop of a row of {"tabs": N, "displayed": [positions], "source",
//                                        "destination", "selected"}: {"order", "current", "refreshed"}
//   vorlix-sidebar close-menu JSON       the close-tabs bar of {"count", "inactiveCount", "scopedToProject"}:
//                                        {"title", "tooltip", "countText", "items": [{"title", "enabled"}]}
//   vorlix-sidebar close-all JSON        closing all tabs in scope of {"scoped", "tabs": [[true|false per
//                                        pane]]}: {"action", "confirm": {"message", "informative", "buttons"}
//                                        or null, "onTab", "asked", "open", "undo"} (vorlix-sidebar-closeall.cpp)
//   vorlix-sidebar close-picker          the close-tabs picker, commands on standard input
//                                        (both vorlix-sidebar-closetabs.cpp)
//   vorlix-sidebar rail JSON             what the project rail shows for {"height", "projects": [{"id",
//                                        "hiddenFromRail", "iconPath"}], "tabs": [{"projectId"}]}:
//                                        {"capacity", "tiles": [full-list indices], "more", "moreCount",
//                                        "moreBadge"}
//   vorlix-sidebar add-menu JSON         the rail's add menu of {"currentProjectId", "recentFolders": [{"id",
//                                        "path"}], "savedSessions": [{"id", "name"}]}, as project-menu prints
//                                        entries, with "tooltip" on recent folders (vorlix-sidebar-rail.cpp)
//
// The right sidebars have every panel, each doing nothing. Exit 2 for a bad
// command line.

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Defaults.h"
#include "base/LoopMainQueue.h"
#include "base/MainThread.h"
#include "base/NotificationCenter.h"
#include "base/RenderPulse.h"
#include "terminal/sidebar/RightSidebarHeaderModel.h"
#include "terminal/sidebar/RightSidebarViewModel.h"
#include "terminal/testing/RecordedSidebarPanels.h"
#include "vorlix-sidebar.h"

namespace {

using vorlix::RightSidebarTab;
using vorlix::RightSidebarViewModel;

constexpr std::string_view usage =
    "usage: vorlix-sidebar tabs | right-open | right-select RAW | right-focus JSON [N] | tab-drag\n"
    "       vorlix-sidebar header JSON\n"
    "       vorlix-sidebar glyph NAME COLORHEX | project-menu JSON | bubble-place JSON | tile JSON\n"
    "       vorlix-sidebar age SECONDS | snippet-preview JSON | section-header JSON COUNT true|false\n"

    "       vorlix-sidebar recent | collapse\n"
    "       vorlix-sidebar displayed JSON | tab-title JSON | tab-list JSON | sections JSON\n"
    "       vorlix-sidebar badges JSON | spinner SECONDS | stats JSON | tab-row JSON\n"
    "       vorlix-sidebar move-tab JSON | close-menu JSON | close-picker | close-all JSON\n"
    "       vorlix-sidebar rank QUERY | overflow | uuid-drop\n"
    "       vorlix-sidebar rail JSON | add-menu JSON\n";

int badUsage() {
  std::fputs(usage.data(), stderr);
  return 2;
}

void printLine(const std::string& line) { std::printf("%s\n", line.c_str()); }

int printTabs() {
  for (const RightSidebarTab tab : RightSidebarTab::allCases()) {
    const nlohmann::ordered_json line = {
        {"case", tab.caseName()},
        {"raw", tab.rawValue()},
        {"title", tab.title()},
        {"help", tab.helpText()},
        {"symbol", tab.symbolName()},
        {"list", tab.isInMoreMenu() ? "more" : "strip"},
        {"position", tab.position()},
    };
    printLine(line.dump());
  }
  return 0;
}

// The right sidebars of windows of no project, with every panel there.
class Sidebars {
 public:
  // `only`: the tabs that have panels, all by default.
  explicit Sidebars(const std::function<bool(RightSidebarTab)>& only = {})
      : defaults_(vorlix::Defaults::standardFolder(vorlix::Environment::process()), queue),
        pulse_(defaults_) {
    vorlix::MainQueue::install(queue);
    vorlix::RenderPulse::install(&pulse_);
    vorlix::testing::registerRecordedPanels(registry_, std::make_shared<std::vector<std::string>>(), only);
  }
  ~Sidebars() {
    defaults_.flush();
    vorlix::RenderPulse::install(nullptr);
  }
  Sidebars(const Sidebars&) = delete;
  Sidebars& operator=(const Sidebars&) = delete;

  std::shared_ptr<RightSidebarViewModel> open() {
    const RightSidebarViewModel::Services services{registry_, defaults_, center, queue};
    return vorlix::SidebarVMBase::make<RightSidebarViewModel>(std::nullopt, vorlix::BrowserScope{}, services);
  }
  // Runs what is posted until now.
  void settle() {
    queue.post([this] { queue.stop(); });
    queue.run();
  }

  vorlix::LoopMainQueue queue;
  vorlix::NotificationCenter center;

 private:
  vorlix::Defaults defaults_;
  vorlix::RenderPulse pulse_;
  vorlix::RightSidebarPanelRegistry registry_;
};

int focus(std::string_view json, std::string_view count_text) {
  const nlohmann::json value = nlohmann::json::parse(json, nullptr, false);
  int count = 0;
  const auto [end, error] = std::from_chars(count_text.data(), count_text.data() + count_text.size(), count);
  if (value.is_discarded() || error != std::errc() || end != count_text.data() + count_text.size() || count < 1) {
    return badUsage();
  }
  Sidebars sidebars;
  std::vector<std::shared_ptr<RightSidebarViewModel>> models;
  for (int index = 0; index < count; ++index) models.push_back(sidebars.open());
  vorlix::UserInfo request;
  // Anything but a string reaches the sidebars as what it is.
  if (value.is_string()) {
    request.set("tab", value.get<std::string>());
  } else {
    request.set("tab", value);
  }
  sidebars.center.post(RightSidebarViewModel::focusNotification, nullptr, request);
  sidebars.settle();
  std::string line;
  for (const auto& model : models) {
    if (!line.empty()) line += ' ';
    line += model->selectedTab().get().rawValue();
  }
  printLine(line);
  return 0;
}

std::optional<int> countOf(const nlohmann::json& request, const char* key) {
  const auto found = request.find(key);
  if (found == request.end()) return 0;
  if (!found->is_number_integer()) return std::nullopt;
  return found->get<int>();
}

// The tabs named by "registered": "all", or a list of raw values.
std::optional<std::vector<RightSidebarTab>> registeredTabs(const nlohmann::json& request) {
  const auto found = request.find("registered");
  if (found == request.end() || *found == "all") {
    const auto all = RightSidebarTab::allCases();
    return std::vector<RightSidebarTab>(all.begin(), all.end());
  }
  if (!found->is_array()) return std::nullopt;
  std::vector<RightSidebarTab> tabs;
  for (const nlohmann::json& raw : *found) {
    const std::optional<RightSidebarTab> tab = raw.is_string() ? RightSidebarTab::fromRaw(raw.get<std::string>()) : std::nullopt;
    if (!tab) return std::nullopt;
    tabs.push_back(*tab);
  }
  return tabs;
}

int header(std::string_view json) {
  const nlohmann::json request = nlohmann::json::parse(json, nullptr, false);
  if (!request.is_object()) return badUsage();
  const auto selected = request.find("selected");
  const std::optional<RightSidebarTab> tab =
      selected != request.end() && selected->is_string() ? RightSidebarTab::fromRaw(selected->get<std::string>())
                                                         : std::nullopt;
  const std::optional<std::vector<RightSidebarTab>> registered = registeredTabs(request);
  const std::optional<int> unread = countOf(request, "unread");
  const std::optional<int> overdue = countOf(request, "overdue");
  if (!tab || !registered || !unread || !overdue) return badUsage();

  Sidebars sidebars([&](RightSidebarTab candidate) { return std::ranges::find(*registered, candidate) != registered->end(); });
  const std::shared_ptr<RightSidebarViewModel> model = sidebars.open();
  model->setSelectedTab(*tab);
  const vorlix::RightSidebarHeaderModel shown = vorlix::RightSidebarHeaderModel::make(
      model->shownTab(), [&](RightSidebarTab candidate) { return model->offers(candidate); }, *unread, *overdue);

  nlohmann::ordered_json segments = nlohmann::ordered_json::array();
  for (const auto& segment : shown.segments) {
    segments.push_back({{"raw", segment.tab.rawValue()}, {"title", segment.title}, {"help", segment.help}});
  }
  nlohmann::ordered_json items = nlohmann::ordered_json::array();
  for (const auto& item : shown.moreItems) {
    items.push_back(
        {{"raw", item.tab.rawValue()}, {"title", item.title}, {"symbol", item.symbol}, {"checked", item.checked}});
  }
  const nlohmann::ordered_json answer = {
      {"strip",
       {{"segments", segments},
        {"selected", shown.selectedSegment},
        {"accessibilityLabel", shown.stripAccessibilityLabel}}},
      {"more",
       {{"label", shown.moreLabel},
        {"help", shown.moreHelp},
        {"accessibilityLabel", shown.moreAccessibilityLabel},
        {"items", items}}},
      {"hide", {{"help", shown.hideHelp}, {"identifier", vorlix::RightSidebarHeaderModel::hideIdentifier}}},
  };
  printLine(answer.dump());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.empty()) return badUsage();
  vorlix::MainThread::adopt();
  const std::string_view command = args[0];
  if (command == "tabs" && args.size() == 1) return printTabs();
  if (command == "right-open" && args.size() == 1) {
    Sidebars sidebars;
    printLine(std::string(sidebars.open()->selectedTab().get().rawValue()));
    return 0;
  }
  if (command == "right-select" && args.size() == 2) {
    const std::optional<RightSidebarTab> tab = RightSidebarTab::fromRaw(args[1]);
    if (!tab) {
      printLine("error unknown tab");
      return 1;
    }
    Sidebars sidebars;
    sidebars.open()->setSelectedTab(*tab);
    printLine("ok");
    return 0;
  }
  if (command == "right-focus" && (args.size() == 2 || args.size() == 3)) {
    return focus(args[1], args.size() == 3 ? args[2] : "2");
  }
  if (command == "header" && args.size() == 2) return header(args[1]);
  if (command == "tab-drag" && args.size() == 1) return tabDrag();
  if (command == "close-picker" && args.size() == 1) return closePicker();
  if (command == "recent" && args.size() == 1) return recentFolders();
  if (command == "collapse" && args.size() == 1) return sectionCollapse();
  if (const std::optional<int> status = runProjectCommand(args)) return *status == 2 ? badUsage() : *status;
  if (const std::optional<int> status = runPanelCommand(args)) return *status == 2 ? badUsage() : *status;
  if (const std::optional<int> status = runTabListCommand(args)) return *status == 2 ? badUsage() : *status;
  if (const std::optional<int> status = runDialogCommand(args)) return *status == 2 ? badUsage() : *status;
  if (const std::optional<int> status = runTabRowCommand(args)) return *status == 2 ? badUsage() : *status;
  if (const std::optional<int> status = runCloseTabsCommand(args)) return *status == 2 ? badUsage() : *status;
  if (const std::optional<int> status = runOverflowCommand(args)) return *status == 2 ? badUsage() : *status;
  if (const std::optional<int> status = runRailCommand(args)) return *status == 2 ? badUsage() : *status;
  return badUsage();
}
