#pragma once

// The texts of a tab's statistics line: resident memory, CPU use and how
// long the last command took. Equal only when all four fields are, so that
// a sample formatting to the same texts redraws nothing.

#include <cstdint>
#include <optional>
#include <string>

namespace vorlix {

struct TabStatsLineContent {
  std::optional<std::string> rss = {};
  std::optional<std::string> cpu = {};
  std::optional<std::string> lastDuration = {};
  // A foreground process runs now, so the duration is the previous one's.
  bool commandRunning = false;

  static TabStatsLineContent make(std::uint64_t rss, double cpuPercent, std::optional<double> lastDuration,
                                  bool commandRunning);

  // "512M" below 1024 MiB, else "1.5G".
  static std::string formatMemory(std::uint64_t bytes);
  // Whole percent from 0.5 up; none below.
  static std::optional<std::string> formatCpu(double percent);
  // "59s" below a minute, else the whole minutes: "62m".
  static std::string formatDuration(double seconds);
  // The duration's text after its "· last " prefix.
  static std::string durationText(const std::string& duration);
  static std::string durationTooltip(bool commandRunning);

  bool empty() const { return !rss && !cpu && !lastDuration; }

  friend bool operator==(const TabStatsLineContent&, const TabStatsLineContent&) = default;
};

}  // namespace vorlix
