#pragma once

// Where the application's logs and the terminal core's crash reports are
// kept, for the commands that show them.

#include <filesystem>
#include <optional>

#include "base/Environment.h"

namespace vorlix {

// "vorlix/logs" in the XDG state folder ($XDG_STATE_HOME, else
// ~/.local/state); none without a home folder.
std::optional<std::filesystem::path> appLogDirectory(const Environment& environment = Environment::process());

namespace CrashReporter {

// The core's own rule: "nimbrel/crash" in XDG_STATE_HOME when it is set and
// not empty, else in ".local/state" of `home`.
std::filesystem::path coreCrashDirectory(const Environment& environment, const std::filesystem::path& home);

// The application's log folder, made with mode 0700 when missing (a failure
// to make it leaves the path as it is); none without a home folder.
std::optional<std::filesystem::path> logsDirectory(const Environment& environment = Environment::process());

}  // namespace CrashReporter
}  // namespace vorlix
