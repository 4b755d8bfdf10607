#pragma once

// Whether a process started as `vorlix` is a call of the pane command-line
// tool rather than the application's own launch.

#include <span>
#include <string>
#include <string_view>

#include "base/Environment.h"

namespace vorlix {

// `invokedName` is the last component of the first argument, `arguments`
// those after it. The tool's own options always make a call, a "+" action
// or a "-psn_" word never does; another option is the application's launch
// only when VORLIX_MAC_LAUNCH_SOURCE is exactly "app" and the environment is
// not empty.
bool isCommandLineInvocation(std::string_view invokedName, std::span<const std::string> arguments,
                             const Environment& environment);

}  // namespace vorlix
