// vorlix-sidebar close-all: closing every tab in the tab list's scope, over
// a window of real terminal tabs. A pane marked true runs a shell, which
// asks before it closes; one marked false has no core surface. The
// confirmation, when one is asked, is answered Cancel, so the answer also
// shows that nothing closed.

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "terminal/testing/SidebarDesktop.h"
#include "vorlix-sidebar.h"

namespace {

using nlohmann::json;
using vorlix::testing::SidebarDesktop;

// Builds one tab from a request entry, one pane per boolean. Throws std::invalid_argument for
// anything but a non-empty array of booleans; the check for empty also matters below, where the
// split tree starts from the first pane.
std::shared_ptr<vorlix::TerminalController> tabOf(SidebarDesktop& desktop, const json& panes) {
  if (!panes.is_array() || panes.empty()) throw std::invalid_argument("a tab is a non-empty array of booleans");
  std::vector<std::shared_ptr<vorlix::SurfaceViewModel>> made;
  for (const json& running : panes) {
    if (!running.is_boolean()) throw std::invalid_argument("a pane is true (running) or false");
    made.push_back(vorlix::testing::makeShellPane(*desktop.windows.app));
    // Both kinds start as the same shell pane, and a false entry then loses its surface model, so
    // the two kinds differ in nothing else.
    if (!running.get<bool>()) made.back()->surfaceModel = nullptr;
  }
  vorlix::SurfaceTree tree(made.front());
  for (std::size_t at = 1; at < made.size(); ++at) {
    // Each pane goes to the right of the one made just before it, so [true, false, true] puts the
    // second beside the first and the third beside the second. insert gives back a new tree, which
    // must replace the old one before the next round.
    tree = *tree.insert(made[at], *made[at - 1], vorlix::SplitInsertDirection::right);
  }
  std::shared_ptr<vorlix::TerminalController> controller = desktop.windows.open(std::nullopt, tree);
  desktop.view(controller).orderFront();
  return controller;
}

}  // namespace

// Throws on a malformed request; runCloseTabsCommand, its caller, turns that into a message and
// exit status 2. An empty "tabs" array is accepted: the model is then attached to no window.
json closeAll(std::string_view text) {
  const json request = json::parse(text);
  if (!request.is_object() || !request.contains("tabs") || !request["tabs"].is_array()) {
    throw std::invalid_argument("the request is {\"scoped\", \"tabs\": [[true|false per pane]]}");
  }
  SidebarDesktop desktop;
  desktop.activityOf = [](const std::shared_ptr<vorlix::BaseTerminalController>&) { return nullptr; };
  // The directory's one project and every tab made below share this id, so the tabs never differ
  // by project.
  const vorlix::UUID project;
  desktop.directory.list = {vorlix::testing::projectWith(project, std::nullopt)};
  std::vector<std::shared_ptr<vorlix::TerminalController>> tabs;
  for (const json& panes : request["tabs"]) {
    tabs.push_back(tabOf(desktop, panes));
    tabs.back()->projectScope().projectId.set(project);
    // From the second tab on, each window joins the group of the one before it: with three tabs,
    // tab 1 is added to tab 0, then tab 2 to tab 1.
    if (tabs.size() > 1) desktop.view(tabs[tabs.size() - 2]).addTabbedWindow(desktop.view(tabs.back()), vorlix::TabOrdering::above);
  }
  std::shared_ptr<vorlix::TerminalSidebarViewModel> model = desktop.model();
  if (!tabs.empty()) {
    // tabOf brings each tab to the front as it opens, which leaves the last one there. The first
    // is raised again here and is the one the model is attached to.
    desktop.view(tabs.front()).orderFront();
    SidebarDesktop::attach(*model, &desktop.view(tabs.front()));
  }
  desktop.settle();
  model->setTabFilterMode(request.value("scoped", false) ? vorlix::TerminalSidebarViewModel::TabFilterMode::currentProject
                                                         : vorlix::TerminalSidebarViewModel::TabFilterMode::all);
  desktop.settle();

  // Read before closeAllTabs, while the scope still holds the tabs it will act on. Stays null when
  // the scope is empty.
  json action = nullptr;
  if (!model->tabControllersInScope().empty()) {
    action = std::string(model->isScopedToProject() ? vorlix::TerminalSidebarViewModel::closeProjectTabsAction
                                                    : vorlix::TerminalSidebarViewModel::closeAllTabsAction);
  }
  model->closeAllTabs();
  desktop.settle();
  json confirm = nullptr;
  json onTab = nullptr;
  const std::vector<vorlix::SheetQuestion> asked = desktop.interaction.sheetsShown();
  if (!asked.empty()) {
    confirm = {{"message", asked.front().message},
               {"informative", asked.front().informative},
               {"buttons", asked.front().buttons}};
    // Finds which requested tab the question hangs on by comparing window ids. "onTab" stays null
    // when the sheet's window belongs to none of them.
    for (std::size_t index = 0; index < tabs.size(); ++index) {
      if (desktop.view(tabs[index]).id() == asked.front().window) onTab = index;
    }
    // The question was copied into "confirm" first, and "open" and "undo" are read only after this
    // answer has settled, so they show what the Cancel left behind.
    desktop.interaction.answerSheet(1);
    desktop.settle();
  }
  return {{"action", action},
          {"confirm", confirm},
          {"onTab", onTab},
          {"asked", asked.size()},
          {"open", desktop.windows.desktop.windowList.size()},
          {"undo", desktop.undo.canUndo() ? json(desktop.undo.undoActionName()) : json(nullptr)}};
}
