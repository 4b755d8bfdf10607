#pragma once

// vorlix-provider gate: the written-call gate over chunks of a reply.

#include <optional>
#include <string_view>
#include <vector>

// The answer's exit code; none for a misuse.
std::optional<int> gateCommand(const std::vector<std::string_view>& options);
