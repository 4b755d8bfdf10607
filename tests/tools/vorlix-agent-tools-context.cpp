// vorlix-agent-tools' requests on projects, tabs and the context of a call.
// Ids are upper-case UUID text, accepted in either case; absent values are
// null.
//   {"op":"addProject","name":S,"folder":S?,"workspaces":[{"name","folder",
//     "branch","primary"}…],"activeWorkspace":N?} → {"id":U,"workspaceIds":[…]}:
//     the project appended to the store exactly as given
//   {"op":"openTab","cwd":S,"command":S?,"panes":N,"projectId":U?,
//     "workspaceId":U?,"titleOverride":S?,"joinTab":U?} → {"tabId":U,
//     "paneIds":[…]}: a window of N live panes side by side (leaf order),
//     running `command` (default "/bin/sh") in `cwd`, scoped to the project
//     and workspace, in the tab group of `joinTab` when given; its last
//     pane is focused
//   {"op":"focus","paneId":U} → {}: the pane takes its tab's focus, and
//     its window becomes the key window
//   {"op":"closePane","paneId":U} → {}
//   {"op":"run","ms":N} → {}: N milliseconds of real and virtual time for
//     the panes and the main queue
//   {"op":"context","context":{"mode","projectId","workspaceId","sessionId",
//     "turnId","scopedProjectIds","pinnedSurfaceId","pwdOverride","hostTab"}}
//     → {"pwd","folder","windowTab","focusedPane","inScope":[…],"env":{"pwd",
//     "title","mode","surfaceId","projectId","workspaceId","turnId",
//     "sessionId","projectEnvironment":{…}}}

#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "agent/tools/AgentToolContext.h"
#include "agent/tools/AgentToolEnvironment.h"
#include "bridge/RawValues.h"
#include "bridge/SurfaceViewModel.h"
#include "terminal/manifest/FindSurfaceByID.h"
#include "terminal/windows/TerminalController.h"
#include "vorlix-agent-tools.h"

namespace {

using nlohmann::json;
using vorlix::UUID;

// Turns request text into an id. Text that does not parse throws BadRequest with that text in the
// message; a value that is not a string makes get throw the JSON library's own type error first.
UUID uuidOf(const json& text) {
  const std::optional<UUID> id = UUID::fromString(text.get<std::string>());
  if (!id) throw BadRequest(text.get<std::string>() + " is not a UUID");
  return *id;
}

// An absent key and an explicit null both give nullopt. A value that is present but malformed
// still throws through uuidOf, so a mistyped id is not taken for one left out.
std::optional<UUID> optionalUUID(const json& object, std::string_view key) {
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return std::nullopt;
  return uuidOf(*found);
}

// Absent and null both give nullopt, while an empty string counts as given and is returned as it
// is. A value of another JSON type throws.
std::optional<std::string> optionalText(const json& object, std::string_view key) {
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return std::nullopt;
  return found->get<std::string>();
}

json orNull(const std::optional<std::string>& text) { return text ? json(*text) : json(nullptr); }
json orNull(const std::optional<UUID>& id) { return id ? json(id->string()) : json(nullptr); }

// Searches all terminal controllers for the one whose tabScopeId matches and throws BadRequest
// when there is none. openTab reports that same id as "tabId", so its answer can be passed back as
// "joinTab" or "hostTab".
vorlix::TerminalController& controllerOfTab(const UUID& tabId) {
  for (vorlix::TerminalController* const controller : vorlix::TerminalController::all()) {
    if (controller->tabScopeId() == tabId) return *controller;
  }
  throw BadRequest("no tab " + tabId.string());
}

// The returned shared pointer keeps the pane alive for as long as the calling request holds it,
// which matters in closePane, where the pane is taken out of its tree meanwhile.
std::shared_ptr<vorlix::SurfaceViewModel> paneOf(const json& request) {
  std::shared_ptr<vorlix::SurfaceViewModel> pane = vorlix::findSurfaceByID(uuidOf(request.at("paneId")));
  if (!pane) throw BadRequest("no pane " + request.at("paneId").get<std::string>());
  return pane;
}

// Gives the project and its workspaces new ids, collecting the workspace ids in request order so
// that the caller can match them to its list by position. The store is changed last, so a request
// that throws on a bad field adds nothing.
json addProject(const json& request, ToolsDesktop& desktop) {
  vorlix::TerminalProject project{.id = UUID(), .name = request.at("name").get<std::string>()};
  project.folderPath = optionalText(request, "folder");
  json workspaceIds = json::array();
  std::vector<vorlix::ProjectWorkspace> workspaces;
  // Within an entry, "branch" may be null, but "folder" and "primary" have to be left out to get
  // their defaults: value() falls back on a missing key and throws on a null one.
  for (const json& entry : request.value("workspaces", json::array())) {
    workspaces.push_back({.id = UUID(),
                          .name = entry.at("name").get<std::string>(),
                          .folderPath = entry.value("folder", std::string()),
                          .branch = optionalText(entry, "branch"),
                          .isPrimary = entry.value("primary", false)});
    workspaceIds.push_back(workspaces.back().id.string());
  }
  // The index counts from 0 in the request's list. With two workspaces, 1 picks the second, and 2
  // makes at() throw. This has to come before the move below, which empties the local vector.
  if (const auto active = request.find("activeWorkspace"); active != request.end() && !active->is_null()) {
    project.activeWorkspaceId = workspaces.at(active->get<std::size_t>()).id;
  }
  if (!workspaces.empty()) project.workspaces = std::move(workspaces);
  // The list is copied, extended and handed back through set, not changed in place. The project is
  // copied into it, so its id can still be read for the answer.
  std::vector<vorlix::TerminalProject> projects = desktop.projects.store.projects.get();
  projects.push_back(project);
  desktop.projects.store.projects.set(std::move(projects));
  return {{"id", project.id.string()}, {"workspaceIds", std::move(workspaceIds)}};
}

// Creates the panes, joins them into one split tree, opens a window on it, then applies scope,
// title, tab group and focus to the controller of that window.
json openTab(const json& request, ToolsDesktop& desktop) {
  vorlix::SurfaceConfiguration configuration;
  configuration.workingDirectory = request.at("cwd").get<std::string>();
  configuration.command = request.value("command", std::string("/bin/sh"));
  const int count = request.value("panes", 1);
  // With no panes, the panes.back() calls below would read from an empty vector.
  if (count < 1) throw BadRequest("panes is at least 1");
  std::vector<std::shared_ptr<vorlix::SurfaceViewModel>> panes;
  for (int index = 0; index < count; ++index) {
    panes.push_back(vorlix::SurfaceViewModel::create(*desktop.windows.app, configuration));
  }
  // Side by side, each split's first child one pane: leaf order is pane order.
  vorlix::SurfaceTree::NodePtr root = vorlix::SurfaceTree::Node::makeLeaf(panes.back());
  // Builds the tree from the right, wrapping what exists so far as the second child. With three
  // panes, index 1 splits at 1/2 and index 0 at 1/3; taken as the first child's share, that gives
  // each pane a third. The 1.0 keeps the division from truncating to 0. A single pane skips the
  // loop and stays a bare leaf.
  for (int index = count - 2; index >= 0; --index) {
    root = vorlix::SurfaceTree::Node::makeSplit(vorlix::SplitDirection::horizontal, 1.0 / (count - index),
                                                vorlix::SurfaceTree::Node::makeLeaf(panes[index]), root);
  }
  const std::shared_ptr<vorlix::TerminalController> controller =
      desktop.windows.open(configuration, vorlix::SurfaceTree(root, nullptr));
  controller->setProjectScope(optionalUUID(request, "projectId"), optionalUUID(request, "workspaceId"));
  controller->titleOverride = optionalText(request, "titleOverride");
  // Both windows are checked for null before they are dereferenced. A missing window and a refusal
  // by addTabbedWindow end in the same BadRequest.
  if (const std::optional<UUID> joined = optionalUUID(request, "joinTab")) {
    vorlix::TerminalController& anchor = controllerOfTab(*joined);
    if (anchor.window() == nullptr || controller->window() == nullptr ||
        !anchor.window()->addTabbedWindow(*controller->window(), vorlix::TabOrdering::above)) {
      throw BadRequest("the tab cannot join " + joined->string());
    }
  }
  controller->focusedSurfaceDidChange(panes.back());
  json paneIds = json::array();
  for (const auto& pane : panes) paneIds.push_back(pane->id.string());
  return {{"tabId", controller->tabScopeId().string()}, {"paneIds", std::move(paneIds)}};
}

// Focus is set at three levels: the pane within its controller, the controller's window as the
// desktop's key window, and that window as the selected one of its tab group. A window without a
// group skips the last step.
json focus(const json& request, ToolsDesktop& desktop) {
  const std::shared_ptr<vorlix::SurfaceViewModel> pane = paneOf(request);
  const std::shared_ptr<vorlix::BaseTerminalController> controller =
      vorlix::BaseTerminalController::controllerForView(*pane);
  if (!controller || controller->window() == nullptr) throw BadRequest("the pane is in no window");
  controller->focusedSurfaceDidChange(pane);
  desktop.windows.desktop.key = controller->window();
  if (vorlix::TabGroup* const group = controller->window()->tabGroup()) group->select(controller->window()->id());
  return json::object();
}

json closePane(const json& request) {
  const std::shared_ptr<vorlix::SurfaceViewModel> pane = paneOf(request);
  const std::shared_ptr<vorlix::BaseTerminalController> controller =
      vorlix::BaseTerminalController::controllerForView(*pane);
  const vorlix::SurfaceTree& tree = controller->surfaceTree.get();
  // An empty tree has no root to search, so it gives null just as a tree without the pane does,
  // and both are reported as BadRequest.
  const auto node = tree.root() ? tree.root()->contains(*pane) : nullptr;
  if (!node) throw BadRequest("the pane is in no tree");
  controller->closeSurfaceNow(*node);
  return json::object();
}

// The real clock decides when to stop; the queue's virtual clock moves 10 ms per pass. For "ms"
// 25, passes starting at about 0, 10 and 20 ms make three, advancing virtual time by 30 ms. Sleeps
// that overrun make for fewer passes. Zero or a negative number runs no pass at all.
json run(const json& request, ToolsDesktop& desktop) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(request.at("ms").get<int>());
  constexpr std::chrono::milliseconds step{10};
  while (std::chrono::steady_clock::now() < until) {
    desktop.windows.queue.runUntilIdle();
    // Real sleep gives the programs in the panes time to run, which advancing the virtual clock
    // alone would not do.
    std::this_thread::sleep_for(step);
    desktop.windows.queue.advance(step);
  }
  return json::object();
}

// Builds the context from the request and reports what it resolves to, next to what the
// environment derived from it says. Both working directories are in the answer, so a caller can
// compare them.
json context(const json& request, ToolsDesktop& desktop) {
  const vorlix::AgentToolContext context = contextOf(request.value("context", json::object()));
  const vorlix::PlatformWindow* const window = context.resolveTerminalWindow();
  // The cast gives null when the window's controller is of another kind or there is none, and
  // "windowTab" is then null although a window was resolved.
  const auto* const controller =
      window ? dynamic_cast<const vorlix::TerminalController*>(vorlix::BaseTerminalController::controllerOf(*window))
             : nullptr;
  const std::shared_ptr<vorlix::SurfaceViewModel> focused = context.focusedSurface();
  const vorlix::AgentToolEnvironment env = vorlix::AgentToolEnvironment::of(context);
  return {{"pwd", orNull(context.resolvedPwd())},
          {"folder", orNull(context.projectFolderPath())},
          {"windowTab", controller ? json(controller->tabScopeId().string()) : json(nullptr)},
          {"focusedPane", focused ? json(focused->id.string()) : json(nullptr)},
          {"inScope", context.inScopeProjectNames(desktop.projects.store.projects.get())},
          {"env",
           {{"pwd", orNull(env.pwd())},
            {"title", orNull(env.title())},
            {"mode", vorlix::rawValue(env.mode)},
            {"surfaceId", orNull(env.surfaceId)},
            {"projectId", orNull(env.projectId)},
            {"workspaceId", orNull(env.workspaceId)},
            {"turnId", orNull(env.turnId)},
            {"sessionId", orNull(env.sessionId)},
            {"projectEnvironment", env.projectEnvironment}}}};
}

}  // namespace

// Fields that are absent or null leave the context's defaults in place; an unknown mode or
// malformed id throws. It has external linkage because the execute requests build their contexts
// with it too.
vorlix::AgentToolContext contextOf(const json& fields) {
  vorlix::AgentToolContext context;
  if (const std::optional<std::string> mode = optionalText(fields, "mode")) {
    const std::optional<vorlix::AgentMode> known = vorlix::agentModeFromRaw(*mode);
    if (!known) throw BadRequest("no mode " + *mode);
    context.mode = *known;
  }
  context.projectId = optionalUUID(fields, "projectId");
  context.workspaceId = optionalUUID(fields, "workspaceId");
  context.sessionId = optionalUUID(fields, "sessionId");
  context.turnId = optionalUUID(fields, "turnId");
  context.pinnedSurfaceID = optionalUUID(fields, "pinnedSurfaceId");
  context.pwdOverride = optionalText(fields, "pwdOverride");
  // Absent or null leaves scopedProjectIds at its default, whereas an empty array stores an empty
  // set. Ids given twice are kept once.
  if (const auto scoped = fields.find("scopedProjectIds"); scoped != fields.end() && !scoped->is_null()) {
    std::set<UUID> ids;
    for (const json& id : *scoped) ids.insert(uuidOf(id));
    context.scopedProjectIds = std::move(ids);
  }
  // The context receives the window's id, not a pointer to it. An unknown tab throws, but a known
  // one whose controller has no window leaves hostWindow unset without an error.
  if (const std::optional<UUID> host = optionalUUID(fields, "hostTab")) {
    const vorlix::TerminalController& controller = controllerOfTab(*host);
    if (controller.window() != nullptr) context.hostWindow = controller.window()->id();
  }
  return context;
}

// Returns nullopt for an op not handled here, which leaves it to the caller to try elsewhere. A
// known op with bad fields throws instead, so the two cases stay distinct.
std::optional<json> answerContextRequest(const json& request, ToolsDesktop& desktop) {
  const std::string op = request.at("op").get<std::string>();
  if (op == "addProject") return addProject(request, desktop);
  if (op == "openTab") return openTab(request, desktop);
  if (op == "focus") return focus(request, desktop);
  if (op == "closePane") return closePane(request);
  if (op == "run") return run(request, desktop);
  if (op == "context") return context(request, desktop);
  return std::nullopt;
}
