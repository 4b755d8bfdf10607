/*
 * Mends a list of projects so that the rest of the store can rely on it: slugs are filled in,
 * workspaces have a primary and a valid active one, and the default project exists and stands
 * first. Each repair takes the list by value, works on that copy alone and returns it.
 */
#include <algorithm>
#include <set>
#include <string>

#include "projects/ProjectModel.h"
#include "projects/ProjectStore.h"
#include "projects/SlugifyName.h"

namespace vorlix {
namespace {

// Candidates base, base2 … base9999; the last is taken even when in use.
constexpr int last_slug_counter = 10000;

// With "app" and "app2" taken the result is "app3".
std::string freeSlug(const std::string& base, const std::set<std::string, std::less<>>& taken) {
  std::string candidate = base;
  for (int counter = 2; taken.contains(candidate) && counter < last_slug_counter; ++counter) {
    candidate = base + std::to_string(counter);
  }
  return candidate;
}

}  // namespace

std::vector<TerminalProject> ProjectStore::assignAliasSlugs(std::vector<TerminalProject> list) {
  std::set<std::string, std::less<>> taken;
  for (TerminalProject& project : list) {
    // An empty slug counts as missing. Two unslugged projects whose names both give "app" become
    // "app" and "app2".
    if (project.aliasSlug && !project.aliasSlug->empty()) {
      taken.insert(*project.aliasSlug);
      continue;
    }
    const std::string slug = freeSlug(slugifyName(project.name).value_or("project"), taken);
    project.aliasSlug = slug;
    taken.insert(slug);
  }
  return list;
}

std::vector<TerminalProject> ProjectStore::normalizeWorkspaces(std::vector<TerminalProject> list) {
  for (TerminalProject& project : list) {
    if (!project.workspaces || project.workspaces->empty()) {
      project.activeWorkspaceId.reset();
      continue;
    }
    std::vector<ProjectWorkspace>& workspaces = *project.workspaces;
    // Guarantees a primary, so the search for one below cannot run off the end.
    if (std::ranges::none_of(workspaces, &ProjectWorkspace::isPrimary)) workspaces.front().isPrimary = true;
    if (!project.activeWorkspaceId) continue;
    auto active = std::ranges::find(workspaces, *project.activeWorkspaceId, &ProjectWorkspace::id);
    if (active == workspaces.end()) {
      active = std::ranges::find(workspaces, true, &ProjectWorkspace::isPrimary);
      project.activeWorkspaceId = active->id;
    }
    // The project's folder follows its active workspace. Without an active one it stays as it is.
    if (project.folderPath != active->folderPath) project.folderPath = active->folderPath;
  }
  return list;
}

std::vector<TerminalProject> ProjectStore::ensureDefaultProject(std::vector<TerminalProject> list,
                                                                const std::string& home) {
  const auto found = std::ranges::find(list, defaultProjectId(), &TerminalProject::id);
  if (found == list.end()) {
    list.insert(list.begin(), makeDefaultProject(home));
    return list;
  }
  found->isDefault = true;
  if (!found->folderPath || found->folderPath->empty()) found->folderPath = home;
  // Moves the default to the front and keeps the others in order: {a, b, default} becomes
  // {default, a, b}.
  std::rotate(list.begin(), found, std::next(found));
  return list;
}

}  // namespace vorlix
