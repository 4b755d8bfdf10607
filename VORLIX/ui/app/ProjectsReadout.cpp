/*
 * Connects the project store to the test control, for reading and for acting. Two state providers
 * build their JSON from the store at each call, so they give its present state. The "open-project"
 * command reads an id and the name of an operation, finds the operation in a fixed table and runs
 * it on the store. The registered lambdas all hold the store by reference.
 */
#include "ui/app/ProjectsReadout.h"

#include <functional>
#include <map>
#include <string>

#include "bridge/RawValues.h"
#include "projects/ProjectStore.h"
#include "terminal/windows/TerminalController.h"
#include "ui/app/TestControl.h"

namespace vorlix::ui {
namespace {

// `text` is called only when there is a value, so the converters need no case for an empty
// optional.
template <class T, class Text>
Json orNull(const std::optional<T>& value, Text text) {
  return value ? Json(text(*value)) : Json();
}

// The request's text under `key`; empty when it holds none.
std::string textOf(const Json& request, const char* key) {
  const auto found = request.find(key);
  return found != request.end() && found->is_string() ? found->get<std::string>() : std::string();
}

using Opening = std::function<bool(ProjectStore&, const UUID&)>;

// The window "switch" acts on, looked up when the command runs; null when there is no preferred
// parent, and passed on to the store as null.
const PlatformWindow* preferredWindow() {
  const TerminalController* const parent = TerminalController::preferredParent();
  return parent != nullptr ? parent->window() : nullptr;
}

// The accepted values of "in". A new operation needs an entry here and its name in the error text
// of "open-project", which is written out by hand.
const std::map<std::string, Opening>& openings() {
  static const std::map<std::string, Opening> table{
      {"window", [](ProjectStore& store, const UUID& id) { return store.openProjectInNewWindow(id); }},
      {"tab", [](ProjectStore& store, const UUID& id) { return store.openProjectInNewTab(id); }},
      {"show", [](ProjectStore& store, const UUID& id) { return store.showProject(id); }},
      {"switch", [](ProjectStore& store, const UUID& id) { return store.switchWindowToProject(id, preferredWindow()); }},
      {"open", [](ProjectStore& store, const UUID& id) { return store.openProject(id); }},
  };
  return table;
}

}  // namespace

void addProjectsReadout(ProjectStore& store) {
  TestControl::addStateProvider("projects", [&store] {
    Json projects = Json::array();
    for (const TerminalProject& project : store.projects.get()) {
      projects.push_back({{"id", project.id.string()},
                          {"name", project.name},
                          {"folderPath", orNull(project.folderPath, [](const std::string& path) { return path; })},
                          {"detectedKind", orNull(project.detectedKind, [](ProjectKind kind) { return rawValue(kind); })}});
    }
    return projects;
  });
  TestControl::addCommand("open-project", [&store](const Json& request, TestControl::Reply reply) {
    const std::optional<UUID> id = UUID::fromString(textOf(request, "projectId"));
    const auto opening = openings().find(textOf(request, "in"));
    // Both are checked before the store is touched. A missing or non-string "in" was read as empty
    // text, which is no key of the table, so it ends here too.
    if (!id || opening == openings().end()) {
      reply({{"ok", false}, {"error", "open-project needs a projectId and an \"in\" of window, tab, show, switch or open"}});
      return;
    }
    // "ok" says that the request was understood; an operation that returned false still answers
    // "ok" true, with "opened" false.
    reply({{"ok", true}, {"opened", opening->second(store, *id)}});
  });
  TestControl::addStateProvider("currentProjectId", [&store] {
    return orNull(store.currentProjectId.get(), [](const UUID& id) { return id.string(); });
  });
}

}  // namespace vorlix::ui
