#pragma once

// The folder of the core's resource files (shell-integration scripts,
// themes), found by the rule the core uses for the NIMBREL_RESOURCES_DIR it
// gives its panes: the variable when it is set and not empty, else the
// first folder D above the executable holding the compiled terminfo entry
// D/share/terminfo/78/xterm-nimbrel (or x/ in place of 78/) gives
// D/share/nimbrel.

#include <filesystem>
#include <optional>

#include "base/Environment.h"

namespace vorlix {

std::optional<std::filesystem::path> coreResourcesFolder(const Environment& environment,
                                                         const std::filesystem::path& executable);
// The running process's, for its own executable.
std::optional<std::filesystem::path> coreResourcesFolder();

}  // namespace vorlix
