#pragma once

// The user's home and the XDG base folders, as the XDG rules resolve them.

#include <filesystem>
#include <optional>

#include "base/Environment.h"

namespace vorlix {

enum class XdgFolder { config, data, state, cache };

// HOME when it is an absolute path, else the home of the user's account entry
// when that is one; nothing when neither is.
std::optional<std::filesystem::path> homeFolder(const Environment& environment);

// The folder's variable (XDG_CONFIG_HOME ...) when it is an absolute path (a
// relative one is ignored, as the rules say), else its default under the home
// folder (".config" ...); nothing without a home folder.
std::optional<std::filesystem::path> xdgFolder(const Environment& environment, XdgFolder folder);

// A folder for this user's temporary files that no other user can reach:
// XDG_RUNTIME_DIR when it is an absolute path to a folder of this user's;
// else `<temporaryRoot>/vorlix-<uid>`, made with mode 0700 when missing and
// taken only when it is a folder (not a link) owned by this user, its mode
// then set to 0700; else a fresh folder made for this process. Empty when
// not even that can be made.
std::filesystem::path privateTemporaryDirectory(const Environment& environment);

// Makes `folder` and the folders above it that are missing with mode 0700.
// False, with errno set, when it cannot.
bool makePrivateFolders(const std::filesystem::path& folder);

}  // namespace vorlix
