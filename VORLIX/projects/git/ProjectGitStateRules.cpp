// Which folders belong to which project, and which projects a sweep takes.

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/TextCase.h"
#include "base/TrimmedText.h"
#include "base/HomeRelativePath.h"
#include "projects/git/ProjectGitState.h"

namespace vorlix {
namespace {

// Trimmed and tilde expanded; none when blank.
std::optional<std::string> expandedFolder(std::string_view path, const Environment& environment) {
  // Matching and watching both start here, so a folder of spaces alone counts as no folder for
  // either.
  const std::optional<std::string> trimmed = trimmedNonEmpty(path);
  if (!trimmed) return std::nullopt;
  return expandingTilde(*trimmed, environment).string();
}

}  // namespace

// The static empty vector lets a reference be returned even when the project holds no list.
// Otherwise the reference points into the project, which must outlive its use; a temporary project
// would leave it dangling.
const std::vector<ProjectWorkspace>& workspacesOf(const TerminalProject& project) {
  static const std::vector<ProjectWorkspace> none;
  return project.workspaces ? *project.workspaces : none;
}

// Yields a key for comparing, not a path to open, since its letter case is lost. Trailing slashes
// go too, so "/code/app/" and "/code/app" are one root, but the loop stops at one character and
// leaves "/" whole.
std::optional<std::string> ProjectGitState::normalizedRoot(std::string_view path, const Environment& environment) {
  std::optional<std::string> folder = expandedFolder(path, environment);
  if (!folder) return std::nullopt;
  while (folder->size() > 1 && folder->back() == '/') folder->pop_back();
  // Folders are compared the way the user sees them: "~/Code" is "~/code".
  return lowercased(*folder);
}

std::vector<ProjectGitState::Root> ProjectGitState::projectRoots(const std::vector<TerminalProject>& projects,
                                                                 const Environment& environment) {
  // Holds one pair for each usable folder: a project with a folder and two workspaces can appear
  // three times, and projects sharing a folder each keep their own pair.
  std::vector<Root> roots;
  const auto add = [&](const UUID& id, std::string_view path) {
    if (std::optional<std::string> root = normalizedRoot(path, environment)) roots.emplace_back(id, std::move(*root));
  };
  for (const TerminalProject& project : projects) {
    if (project.folderPath) add(project.id, *project.folderPath);
    for (const ProjectWorkspace& workspace : workspacesOf(project)) {
      add(project.id, workspace.folderPath);
    }
  }
  return roots;
}

std::set<UUID> ProjectGitState::owningProjects(std::string_view directory, const std::vector<Root>& roots,
                                               const Environment& environment) {
  const std::optional<std::string> normalized = normalizedRoot(directory, environment);
  if (!normalized) return {};
  std::set<UUID> owners;
  std::size_t longest = 0;
  for (const auto& [id, root] : roots) {
    // The slash test keeps "/code/application" out of "/code/app". Reading at root.size() stays in
    // bounds because a string that starts with the root without equalling it must be longer.
    const bool inside =
        *normalized == root || (normalized->starts_with(root) && (*normalized)[root.size()] == '/');
    if (!inside || root.size() < longest) continue;
    // For "/code/app/sub/deep", the owner of "/code/app" (9 characters) is dropped once
    // "/code/app/sub" (13) turns up. A second root of 13 clears nothing, so both of its projects
    // own the directory.
    if (root.size() > longest) owners.clear();
    longest = root.size();
    owners.insert(id);
  }
  return owners;
}

std::set<UUID> ProjectGitState::activeProjectIDs(const std::vector<TerminalProject>& projects,
                                                 const std::optional<UUID>& currentProjectId,
                                                 const std::vector<std::string>& workingDirectories,
                                                 const Environment& environment) {
  std::set<UUID> active;
  // The id goes in without a look at the project list. selectProjects walks the ids it is given,
  // so one that is not among them selects nothing.
  if (currentProjectId) active.insert(*currentProjectId);
  const std::vector<Root> roots = projectRoots(projects, environment);
  for (const std::string& directory : workingDirectories) active.merge(owningProjects(directory, roots, environment));
  return active;
}

std::vector<UUID> ProjectGitState::selectProjects(const std::vector<UUID>& ids, const std::set<UUID>& active,
                                                  const std::map<UUID, Date>& lastTouched, Date now,
                                                  std::size_t maximumBackground, double staleSeconds) {
  std::vector<std::pair<Date, UUID>> candidates;
  std::vector<UUID> selected;
  for (const UUID& id : ids) {
    if (active.contains(id)) {
      selected.push_back(id);
      continue;
    }
    const auto touched = lastTouched.find(id);
    if (touched == lastTouched.end()) {
      // Never probed: before every dated one.
      candidates.emplace_back(Date::fromSecondsSince1970(-1e300), id);
    } else if (now.secondsSince1970() - touched->second.secondsSince1970() >= staleSeconds) {
      // An age of exactly staleSeconds counts as stale: with a limit of 300, 300 qualifies and 299
      // does not.
      candidates.emplace_back(touched->second, id);
    }
  }
  // Stability matters for the never probed ones: they share one date, so they keep list order
  // among themselves.
  std::ranges::stable_sort(candidates, {}, &std::pair<Date, UUID>::first);
  for (std::size_t index = 0; index < std::min(maximumBackground, candidates.size()); ++index) {
    selected.push_back(candidates[index].second);
  }
  return selected;
}

// Keeps the letter case, unlike normalizedRoot, because these paths are for watching on disk,
// where a lowercased one could name another folder. A project with no usable folder gets no entry
// rather than an empty one.
GitMetadataWatching::Targets ProjectGitState::watchTargets(const std::vector<TerminalProject>& projects,
                                                           const Environment& environment) {
  GitMetadataWatching::Targets targets;
  for (const TerminalProject& project : projects) {
    std::vector<std::string> folders;
    if (project.folderPath) {
      if (std::optional<std::string> folder = expandedFolder(*project.folderPath, environment)) {
        folders.push_back(std::move(*folder));
      }
    }
    for (const ProjectWorkspace& workspace : workspacesOf(project)) {
      if (std::optional<std::string> folder = expandedFolder(workspace.folderPath, environment)) {
        folders.push_back(std::move(*folder));
      }
    }
    if (!folders.empty()) targets.emplace(project.id, std::move(folders));
  }
  return targets;
}

}  // namespace vorlix
