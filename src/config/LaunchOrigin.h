#pragma once

// How the process was started: from a command line, or as an application
// (from the desktop, its launcher or the application shell). A command-line
// launch keeps the shell and folder it was started from.

#include <sys/types.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

#include "platform/Environment.h"
#include "platform/ProcessArguments.h"

namespace nimbrel::config {

enum class LaunchOrigin : std::uint8_t { command_line, application };

// An application when "VORLIX_MAC_LAUNCH_SOURCE" is "app" or the parent is
// process 1; else a command line when "TERM_PROGRAM" is set and not empty,
// or when the process was given words besides its name
// (`argument_count`, the name included, is 2 or more); else an application.
LaunchOrigin launchOrigin(const platform::Environment& environment, pid_t parent = getppid(),
                          std::size_t argument_count = platform::processArguments().size()) noexcept;

}  // namespace nimbrel::config
