#pragma once

// vorlix-probe's scripted subcommands of the undo manager, the debouncer and
// the cached value, each on a fresh virtual main queue. A script is one
// operation a line; a bad line ends the run with exit status 2.

#include <chrono>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix::probe {

int undoScript(std::span<char* const> arguments);
int debounceScript(std::span<char* const> arguments);
int cacheScript(std::span<char* const> arguments);

// The words of each line, blank lines left out, with their line numbers.
struct ScriptLine {
  std::size_t number;
  std::vector<std::string> words;
};
std::vector<ScriptLine> scriptLines(std::string_view script);

// Reports the line and gives the exit status of a bad script.
int badLine(const ScriptLine& line, std::string_view why);

// A duration written in seconds; negative ones are refused unless allowed.
std::optional<std::chrono::nanoseconds> parseSeconds(std::string_view text, bool allow_negative = false);

}  // namespace vorlix::probe
