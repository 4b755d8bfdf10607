#pragma once

// The command groups of vorlix-portable, one file each. Each answers one
// compact JSON value on a line.

#include <optional>
#include <string_view>
#include <vector>

// setup and skills (vorlix-portable-claude.cpp): the exit status, or none
// for a command of another group.
std::optional<int> runClaudeCodeCommand(const std::vector<std::string_view>& args);
