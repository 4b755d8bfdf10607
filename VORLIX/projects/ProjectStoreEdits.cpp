/*
 * Edits single fields of a stored project, selects the current one and merges imported records.
 * The setters first bring their value into the form to be stored, then hand updateProject a small
 * function that assigns it. They differ in what counts as empty, so check each before changing
 * one.
 */
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/TrimmedText.h"
#include "projects/ProjectStore.h"

namespace vorlix {

// A blank name is ignored and the old one stays.
void ProjectStore::renameProject(const UUID& id, std::string_view name) {
  if (std::optional<std::string> trimmed = trimmedNonEmpty(name)) setProjectName(id, std::move(*trimmed));
}

void ProjectStore::setProjectName(const UUID& id, std::string name) {
  updateProject(id, [&name](TerminalProject& project) { project.name = name; });
}

void ProjectStore::setIconPath(const UUID& id, std::optional<std::string> path) {
  // Only empty text clears the icon; a path of blanks is stored as it is.
  if (path && path->empty()) path.reset();
  updateProject(id, [&path](TerminalProject& project) { project.iconPath = path; });
}

void ProjectStore::setLastUsedShell(const UUID& id, std::optional<std::string> shell) {
  updateProject(id, [&shell](TerminalProject& project) { project.lastUsedShell = shell; });
}

void ProjectStore::setWorkspacesFolder(const UUID& id, const std::optional<std::string>& folder) {
  // Blank text clears the folder, unlike in setIconPath.
  const std::optional<std::string> trimmed = folder ? trimmedNonEmpty(*folder) : std::nullopt;
  updateProject(id, [&trimmed](TerminalProject& project) { project.workspacesFolder = trimmed; });
}

void ProjectStore::setWorkspaceEnvCopyGlobs(const UUID& id, std::optional<std::vector<std::string>> globs) {
  if (globs && globs->empty()) globs.reset();
  updateProject(id, [&globs](TerminalProject& project) { project.workspaceEnvCopyGlobs = globs; });
}

bool ProjectStore::selectProject(const UUID& id) {
  if (!project(id)) return false;
  setCurrentProjectId(id);
  return true;
}

std::size_t ProjectStore::importProjects(const std::vector<TerminalProject>& incoming) {
  for (const TerminalProject& record : incoming) {
    // Read anew for each record, so a second record with the same id replaces the first instead of
    // being appended twice.
    std::vector<TerminalProject> list = projects.get();
    const auto stored = std::ranges::find(list, record.id, &TerminalProject::id);
    if (stored != list.end()) {
      *stored = record;
    } else {
      list.push_back(record);
    }
    setProjects(std::move(list));
  }
  // Slugs are assigned once, after all records are in, so they are settled over the whole list.
  setProjects(assignAliasSlugs(projects.get()));
  return incoming.size();
}

}  // namespace vorlix
