#pragma once

// Git as the worktree tools and the project git state run it.

#include <optional>
#include <string>

namespace vorlix::WorktreeRunner {

// The first executable of the usual install places, else what `which git`
// names (3 seconds at most); nothing when git is not installed. Blocking.
std::optional<std::string> gitExecutablePath();

}  // namespace vorlix::WorktreeRunner
