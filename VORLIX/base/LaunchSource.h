#pragma once

// How the application process was started, by VORLIX_MAC_LAUNCH_SOURCE. It
// lives here, below every module, because the executable decides its role
// by it before anything else is loaded.

#include <array>
#include <cstdint>
#include <string_view>

#include "base/Environment.h"

namespace vorlix {

enum class LaunchSource : std::uint8_t { cli, app, toolRun };

// The variable's texts, in case order.
inline constexpr std::array<std::string_view, 3> launchSourceTexts{"cli", "app", "tool-run"};

// Unset is `cli`, and any text that is none of the three is `app`.
LaunchSource launchSource(const Environment& environment = Environment::process());

}  // namespace vorlix
