/*
 * Turns raw process figures into short texts and leaves out those too small to show. The cut-offs
 * work on the raw values, before rounding, while equality works on the finished texts, so close
 * samples compare equal.
 */
#include "terminal/sidebar/TabStatsLineContent.h"

#include <cmath>
#include <cstdio>

#include "base/LocalizedText.h"

namespace vorlix {
namespace {

constexpr double statsMebibyte = 1'048'576.0;
// Applied in make() alone; formatDuration() called directly would print 3 seconds as "3s".
constexpr double shortestShownDuration = 5;
constexpr double lowestShownCpu = 0.5;

std::string statsPrinted(const char* format, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

}  // namespace

std::string TabStatsLineContent::formatMemory(std::uint64_t bytes) {
  const double mib = static_cast<double>(bytes) / statsMebibyte;
  // The unit is chosen before rounding: 1023.6 MiB is still below 1024 and prints as "1024M",
  // while 1536 MiB becomes 1536 / 1024 = "1.5G".
  if (mib < 1024) return statsPrinted("%.0fM", mib);
  return statsPrinted("%.1fG", mib / 1024);
}

std::optional<std::string> TabStatsLineContent::formatCpu(double percent) {
  // Written as a negated comparison so that NaN, for which every ordered comparison is false,
  // gives no text either.
  if (!(percent >= lowestShownCpu)) return std::nullopt;
  return statsPrinted("%.0f%%", percent);
}

std::string TabStatsLineContent::formatDuration(double seconds) {
  if (seconds < 60) return statsPrinted("%.0fs", seconds);
  return std::to_string(static_cast<long long>(std::trunc(seconds / 60))) + "m";
}

std::string TabStatsLineContent::durationText(const std::string& duration) {
  std::string text = localizedText("· last %@", "· last %@");
  // A translation that lacks the placeholder is returned as it stands, without the duration.
  if (const auto at = text.find("%@"); at != std::string::npos) text.replace(at, 2, duration);
  return text;
}

std::string TabStatsLineContent::durationTooltip(bool commandRunning) {
  return commandRunning ? localizedText("Previous command duration (a new one is running)",
                                        "Previous command duration (a new one is running)")
                        : localizedText("Last command duration", "Last command duration");
}

TabStatsLineContent TabStatsLineContent::make(std::uint64_t rss, double cpuPercent, std::optional<double> lastDuration,
                                              bool commandRunning) {
  TabStatsLineContent content;
  if (rss != 0) content.rss = formatMemory(rss);
  content.cpu = formatCpu(cpuPercent);
  if (lastDuration && *lastDuration >= shortestShownDuration) content.lastDuration = formatDuration(*lastDuration);
  content.commandRunning = commandRunning;
  return content;
}

}  // namespace vorlix
