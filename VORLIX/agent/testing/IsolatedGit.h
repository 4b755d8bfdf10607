#pragma once

// git run for a test, without the machine's or the user's configuration.

#include <filesystem>
#include <string>

namespace vorlix::testing {

// The standard output of the shell command `command`, git in it seeing no
// global or system configuration; its errors are dropped.
std::string runIsolated(const std::string& command);

// `path` in single quotes for that command.
std::string quoted(const std::filesystem::path& path);

}  // namespace vorlix::testing
