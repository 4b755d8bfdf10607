#pragma once

// Where agent texts that may hold the user's secrets are written for an
// outside program to read: a folder of this user's alone, never the shared
// temporary folder.

#include <filesystem>
#include <optional>

#include "base/Environment.h"

namespace vorlix {

// $XDG_RUNTIME_DIR/vorlix, else the data folder's tmp; made with mode 0700,
// never a link or another user's. Nothing when no such folder can be had.
std::optional<std::filesystem::path> agentPrivateFolder(const Environment& environment);

}  // namespace vorlix
