#pragma once

// The git that test fixtures make repositories with: a fixed identity and
// none of the machine's or the user's configuration.

#include <filesystem>
#include <string>
#include <vector>

#include "base/process/ProcessRunner.h"

namespace vorlix::testing {

ProcessRunner::Result runFixtureGit(const std::filesystem::path& folder, const std::vector<std::string>& arguments);

}  // namespace vorlix::testing
