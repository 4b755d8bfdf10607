#pragma once

// Finds a program as a shell would: the first executable file of that name
// in the folders of PATH, or of the usual system folders when PATH is not
// set. Any thread.

#include <filesystem>
#include <optional>
#include <string_view>

#include "base/Environment.h"

namespace vorlix {

// None for a name holding a slash, which names no program of PATH.
std::optional<std::filesystem::path> executableOnPath(std::string_view name,
                                                      const Environment& environment = Environment::process());

}  // namespace vorlix
