#pragma once

// One sampling result for a pane's runtime.

#include <cstdint>
#include <optional>
#include <string>

namespace vorlix {

struct TabRuntimeUpdate {
  double cpuPercent = 0;
  // The shell and all its descendants, bytes.
  std::uint64_t rss = 0;
  // The terminal's foreground process group; none when it was not read.
  std::optional<std::int32_t> foregroundPid = std::nullopt;
  // The kernel's short name; none when the group's leader is outside the
  // shell's tree.
  std::optional<std::string> foregroundCommand = std::nullopt;
  std::optional<std::string> foregroundArgv = std::nullopt;
  // Whole seconds since 1970.
  std::optional<double> foregroundStartTime = std::nullopt;
  // The sampler never knows it; apply ignores it.
  std::optional<std::int32_t> lastExitCode = std::nullopt;
  std::optional<std::string> gitBranch = std::nullopt;
  std::optional<std::string> venvLabel = std::nullopt;

  friend bool operator==(const TabRuntimeUpdate&, const TabRuntimeUpdate&) = default;
};

}  // namespace vorlix
