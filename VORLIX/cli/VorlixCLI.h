#pragma once

// The pane command-line tool, which a `vorlix` process runs instead of the
// application when isCommandLineInvocation says so.

#include <span>
#include <string>
#include <string_view>

#include "base/Environment.h"

namespace vorlix::VorlixCLI {

// Runs the tool and ends the process with its status. This build has no
// tool yet: it says so and exits 1.
[[noreturn]] void run(std::string_view invokedName, std::span<const std::string> arguments,
                      const Environment& environment);

}  // namespace vorlix::VorlixCLI
