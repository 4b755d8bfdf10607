#pragma once

// Finds a program as a shell would: the first executable file of that name
// in the folders of PATH, or of the usual system folders when PATH is not
// set. Any thread.

#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "base/Environment.h"

namespace vorlix {

// None for a name holding a slash, which names no program of PATH.
std::optional<std::filesystem::path> executableOnPath(std::string_view name,
                                                      const Environment& environment = Environment::process());

// The folders of a PATH value in order; an empty entry, which names the
// working folder, is left out.
std::vector<std::filesystem::path> searchPathFolders(std::string_view path);
// The first executable file of that name in `folders`; none for a name
// holding a slash.
std::optional<std::filesystem::path> executableInFolders(std::string_view name,
                                                         std::span<const std::filesystem::path> folders);

}  // namespace vorlix
