/*
 * Splits scripts into words, reports bad lines and reads durations for the scripted subcommands.
 */
#include <cmath>
#include <cstdio>
#include <ranges>

#include <fmt/format.h>

#include "ToolNumbers.h"
#include "vorlix-probe-undo.h"

namespace vorlix::probe {

std::vector<ScriptLine> scriptLines(std::string_view script) {
  std::vector<ScriptLine> lines;
  std::size_t number = 0;
  for (const auto line : script | std::views::split('\n')) {
    ++number;
    ScriptLine parsed{number, {}};
    for (const auto word : std::string_view(line) | std::views::split(' ')) {
      if (!word.empty()) parsed.words.emplace_back(std::string_view(word));
    }
    if (!parsed.words.empty()) lines.push_back(std::move(parsed));
  }
  return lines;
}

int badLine(const ScriptLine& line, std::string_view why) {
  const std::string message = fmt::format("vorlix-probe: line {}: {}: {}\n", line.number, why, fmt::join(line.words, " "));
  std::fputs(message.c_str(), stderr);
  return 2;
}

std::optional<std::chrono::nanoseconds> parseSeconds(std::string_view text, bool allow_negative) {
  const std::optional<double> seconds = nimbrel::tools::parseNumber<double>(text);
  // The bound keeps the conversion in range: 1e9 seconds is 1e18 nanoseconds, and a signed 64-bit
  // count holds about 9.2e18.
  if (!seconds || !std::isfinite(*seconds) || std::abs(*seconds) > 1e9 || (*seconds < 0 && !allow_negative)) {
    return std::nullopt;
  }
  return std::chrono::round<std::chrono::nanoseconds>(std::chrono::duration<double>(*seconds));
}

}  // namespace vorlix::probe
