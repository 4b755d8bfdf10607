#pragma once

// How a new pane of a project starts: in its working folder, with its
// shell, start-up input and font size, and an environment of its env file,
// its own variables and the VORLIX_PROJECT_* and VORLIX_WORKSPACE_* (and
// VORLIX_WORKTREE_*) variables naming the project and workspace, which
// neither the file nor the overlay can override.

#include <map>
#include <optional>
#include <string>

#include "base/Environment.h"
#include "bridge/SurfaceConfiguration.h"
#include "projects/EnvFileCache.h"
#include "terminal/windows/TerminalProject.h"

namespace vorlix {

// `environment` gives "~" its home.
SurfaceConfiguration surfaceConfiguration(const TerminalProject& project,
                                          const Environment& environment = Environment::process(),
                                          EnvFileCache& cache = EnvFileCache::shared());

// The variables of the project's env file; none without one or when it
// cannot be read.
std::optional<std::map<std::string, std::string>> envFileValues(const TerminalProject& project,
                                                                const Environment& environment = Environment::process(),
                                                                EnvFileCache& cache = EnvFileCache::shared());

// The folder the project's panes start in: its active workspace's when it
// has one, else its own; none when that is absent.
std::optional<std::string> workingFolder(const TerminalProject& project);

}  // namespace vorlix
