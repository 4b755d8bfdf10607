/*
 * Builds the start settings of a pane from a project, treating blank or empty text as unset along
 * the way. The environment is layered in a fixed order: the env file fills the map, the overlay
 * replaces entries of the same name, and the project and workspace variables are written last.
 * Changing that order changes which value wins. Nothing is kept between calls here except what the
 * caller's cache holds.
 */
#include "projects/ProjectSurfaceConfiguration.h"

#include <string_view>
#include <utility>

#include "base/TrimmedText.h"
#include "base/HomeRelativePath.h"

namespace vorlix {
namespace {

// The trimmed view points into the argument, so it is copied before being returned. " Nord " gives
// "Nord", and blanks alone give none.
std::optional<std::string> blanksTrimmed(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  const std::string_view trimmed = trimmingBlanks(*text);
  if (trimmed.empty()) return std::nullopt;
  return std::string(trimmed);
}

std::optional<std::string> trimmed(const std::optional<std::string>& text) {
  return text ? trimmedNonEmpty(*text) : std::nullopt;
}

// An absent value leaves the map untouched; a present one replaces any entry of that name.
void setWhenPresent(std::map<std::string, std::string>& variables, const char* name,
                    const std::optional<std::string>& value) {
  if (value) variables.insert_or_assign(name, *value);
}

}  // namespace

// An active workspace wins even if its folder is empty; there is no fall back to the project's
// folder, and callers must handle an empty result.
std::optional<std::string> workingFolder(const TerminalProject& project) {
  if (const std::optional<ProjectWorkspace> active = project.activeWorkspace()) return active->folderPath;
  return project.folderPath;
}

std::optional<std::map<std::string, std::string>> envFileValues(const TerminalProject& project,
                                                                const Environment& environment, EnvFileCache& cache) {
  if (!project.envFilePath || project.envFilePath->empty()) return std::nullopt;
  // The tilde is expanded first, so the cache receives the full path.
  return cache.values(expandingTilde(*project.envFilePath, environment));
}

SurfaceConfiguration surfaceConfiguration(const TerminalProject& project, const Environment& environment,
                                          EnvFileCache& cache) {
  SurfaceConfiguration configuration;
  if (project.fontSize) configuration.fontSize = static_cast<float>(*project.fontSize);
  // An empty folder leaves the configuration's default in place.
  if (std::optional<std::string> folder = workingFolder(project); folder && !folder->empty()) {
    configuration.workingDirectory = std::move(folder);
  }
  configuration.command = trimmed(project.defaultShell);
  // A blank default shell counts as unset: "  " with a last used "/bin/zsh" gives "/bin/zsh".
  if (!configuration.command) configuration.command = trimmed(project.lastUsedShell);
  configuration.initialInput = trimmed(project.startupCommand);

  std::map<std::string, std::string>& variables = configuration.environmentVariables;
  if (std::optional<std::map<std::string, std::string>> file = envFileValues(project, environment, cache)) {
    // This replaces the whole map, so it must run before any single variable is set.
    variables = std::move(*file);
  }
  // The user's own setting: taken as it stands, protected names included.
  if (project.envOverlay) {
    for (const auto& [key, value] : *project.envOverlay) {
      // Entries without a name are dropped, but empty values are kept. PORT=1 in the file and
      // PORT=2 here give PORT=2.
      if (!key.empty()) variables.insert_or_assign(key, value);
    }
  }
  setWhenPresent(variables, "VORLIX_PROJECT_THEME", blanksTrimmed(project.theme));
  setWhenPresent(variables, "VORLIX_PROJECT_COLOR", blanksTrimmed(project.colorHex));
  setWhenPresent(variables, "VORLIX_PROJECT_EMOJI", trimmed(project.emoji));
  variables.insert_or_assign("VORLIX_PROJECT_ID", project.id.string());
  variables.insert_or_assign("VORLIX_PROJECT_NAME", project.name);
  if (const std::optional<ProjectWorkspace> active = project.activeWorkspace()) {
    // Both prefixes carry the same values: branch "main" sets VORLIX_WORKTREE_BRANCH and
    // VORLIX_WORKSPACE_BRANCH to "main". An empty branch sets neither.
    for (const char* prefix : {"VORLIX_WORKTREE_", "VORLIX_WORKSPACE_"}) {
      const std::string name(prefix);
      variables.insert_or_assign(name + "ID", active->id.string());
      variables.insert_or_assign(name + "NAME", active->name);
      if (active->branch && !active->branch->empty()) variables.insert_or_assign(name + "BRANCH", *active->branch);
    }
  }
  configuration.waitAfterCommand = false;
  configuration.context = {};
  return configuration;
}

}  // namespace vorlix
