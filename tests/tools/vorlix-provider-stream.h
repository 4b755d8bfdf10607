#pragma once

// vorlix-provider stream|once: a provider client's streamed reply and side
// call against the endpoint given, in the process of its own settings.

#include <optional>
#include <string_view>
#include <vector>

// The answer's exit code; none for a misuse.
std::optional<int> streamCommand(const std::vector<std::string_view>& options);
std::optional<int> onceCommand(const std::vector<std::string_view>& options);
