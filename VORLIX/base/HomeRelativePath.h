#pragma once

// A path as the user writes it: a leading "~" stands for the home folder.

#include <filesystem>
#include <string_view>

#include "base/Environment.h"

namespace vorlix {

// "~" and "~/…" below the environment's home; any other path as it is.
std::filesystem::path expandingTilde(std::string_view path, const Environment& environment);

}  // namespace vorlix
