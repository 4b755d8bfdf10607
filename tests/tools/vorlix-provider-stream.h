#pragma once

// vorlix-provider stream|once: one streamed turn or one side call through a
// provider client; see vorlix-provider-stream.cpp.

#include <optional>
#include <string_view>
#include <vector>

// The answer's exit code; none for a misuse.
std::optional<int> streamCommand(const std::vector<std::string_view>& options);
std::optional<int> onceCommand(const std::vector<std::string_view>& options);
