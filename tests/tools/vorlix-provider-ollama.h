#pragma once

// vorlix-provider ollama: the local-model endpoint, facts and context fit.

#include <optional>
#include <string_view>
#include <vector>

// The answer's exit code; none for a misuse.
std::optional<int> ollamaCommand(const std::vector<std::string_view>& options);
