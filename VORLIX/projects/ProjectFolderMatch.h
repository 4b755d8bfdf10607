#pragma once

// Which project a path names: the first whose folder is the same path once
// both are standardised. Only absolute and "~" paths name folders. Pure.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Environment.h"
#include "base/UUID.h"

namespace vorlix::ProjectFolderMatch {

using ProjectFolder = std::pair<UUID, std::optional<std::string>>;

// None for a text that begins with neither "/" nor "~", or that no folder
// matches; projects without a folder, or with an empty one, never match.
std::optional<UUID> projectId(std::string_view text, const std::vector<ProjectFolder>& folders,
                              const Environment& environment = Environment::process());

}  // namespace vorlix::ProjectFolderMatch
