#pragma once

// Where the application's texts for the outside coding agent live: the
// guide template "VORLIX.md" and the skills beside it.

#include <filesystem>
#include <optional>

namespace vorlix::AgentSkillInstaller {

// The first "docs/claude-skill" holding the guide that the running
// executable is shipped with, the resources folder's last; none without one.
std::optional<std::filesystem::path> skillSourceFolder();

}  // namespace vorlix::AgentSkillInstaller
