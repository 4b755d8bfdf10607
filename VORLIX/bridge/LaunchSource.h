#pragma once

// How the application process was started, by VORLIX_MAC_LAUNCH_SOURCE.

#include <cstdint>

#include "base/Environment.h"
#include "bridge/RawValues.h"

namespace vorlix {

enum class LaunchSource : std::uint8_t { cli, app, toolRun };

// Unset is `cli`, and any text that is none of the three is `app`.
LaunchSource launchSource(const Environment& environment = Environment::process());

template <>
struct RawValues<LaunchSource> {
  static constexpr std::array<std::string_view, 3> texts{"cli", "app", "tool-run"};
};

}  // namespace vorlix
