#pragma once

// Socket paths that fit an address: an over-long one moves into a short
// private folder under a name that depends only on the full path, so a
// server and its clients agree on it.

#include <filesystem>

#include "base/Environment.h"

namespace vorlix {

// The private folder for shortened socket paths: "vorlix" in
// XDG_RUNTIME_DIR; else `<temporaryRoot>/vorlix-<uid>` when it is a folder of
// ours and no link (group and other bits removed); else "vorlix" in the
// private temporary folder. Never fails.
std::filesystem::path shortSocketDirectory(const Environment& environment);

// The path itself when it fits, else `<short folder>/<fnv1a32 of the path>-<last component>`.
// The shortened path is not checked again.
std::filesystem::path fittingSocketURL(const std::filesystem::path& path, const Environment& environment);

}  // namespace vorlix
