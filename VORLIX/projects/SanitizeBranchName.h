#pragma once

// The folder name a new worktree of a branch gets.

#include <string>
#include <string_view>

namespace vorlix {

// Letters and numbers of any script, "-", "_" and "." kept; "/" and spaces
// become "-"; everything else dropped; then "-", "_" and "." trimmed from
// both ends. "worktree" when nothing is left: "feature/login page" gives
// "feature-login-page", "a:b" gives "ab".
std::string sanitizeBranchName(std::string_view branch);

}  // namespace vorlix
