#pragma once

// What the executable learnt about this launch before the application image
// was loaded: the launch words it took off the command line, how it was
// started and where. Handed to the application's entry point.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/LaunchSource.h"

namespace vorlix {

enum class LaunchAction : std::uint8_t { newWindow, newTab };

// The actions' texts, in case order.
inline constexpr std::array<std::string_view, 2> launchActionTexts{"new-window", "new-tab"};

struct LaunchRecord {
  LaunchSource source = LaunchSource::cli;
  bool safeMode = false;
  // Files and URLs, as the desktop hands them over.
  std::vector<std::string> open = {};
  std::optional<LaunchAction> action = {};
  std::string workingDirectory = {};

  bool operator==(const LaunchRecord&) const = default;
};

}  // namespace vorlix
