#pragma once

// vorlix-provider stream and once: a provider's client against an endpoint.

#include <optional>
#include <string_view>
#include <vector>

// The answer's exit code; none for a misuse.
std::optional<int> streamCommand(const std::vector<std::string_view>& options);
std::optional<int> onceCommand(const std::vector<std::string_view>& options);
