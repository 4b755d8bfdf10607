#pragma once

// The application's data folder, where every store keeps its files:
// $XDG_DATA_HOME/vorlix (an XDG_DATA_HOME that is not absolute is ignored),
// else ~/.local/share/vorlix with the home from HOME or the account
// database; with no home at all, the private temporary folder's vorlix. It
// makes nothing: the stores make the folders they write into, mode 0700.

#include <filesystem>

#include "base/Environment.h"

namespace vorlix {

std::filesystem::path appDataDirectory(const Environment& environment = Environment::process());

}  // namespace vorlix
