#pragma once

// What the subcommands of vorlix-probe in files of their own share with its
// table in vorlix-probe.cpp.

#include <span>
#include <string_view>

namespace vorlix::probe {

using Arguments = std::span<char* const>;

// Prints why and the usage to standard error; gives the exit status 2.
int badUsage(std::string_view why);

}  // namespace vorlix::probe
