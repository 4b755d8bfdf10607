#include "ui/app/ProjectsReadout.h"

#include "bridge/RawValues.h"
#include "projects/ProjectStore.h"
#include "ui/app/TestControl.h"

namespace vorlix::ui {
namespace {

template <class T, class Text>
Json orNull(const std::optional<T>& value, Text text) {
  return value ? Json(text(*value)) : Json();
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
  TestControl::addStateProvider("currentProjectId", [&store] {
    return orNull(store.currentProjectId.get(), [](const UUID& id) { return id.string(); });
  });
}

}  // namespace vorlix::ui
