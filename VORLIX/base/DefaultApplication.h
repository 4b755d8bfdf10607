#pragma once

// The user's default application for a kind of file, as the freedesktop
// rules find it: `xdg-mime` names the desktop file, looked up in the XDG
// data folders; shared-mime-info's globs map extensions to types. Each reads
// the given surroundings, which xdg-mime runs in too.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Environment.h"

namespace vorlix {

// XDG_DATA_HOME's folder, then those of XDG_DATA_DIRS, in order.
std::vector<std::filesystem::path> xdgDataFolders(const Environment& environment = Environment::process());

// The MIME type of a type identifier ("public.html") callers pass, or a
// MIME type as it is; nothing for any other text.
std::optional<std::string> mimeTypeForTypeIdentifier(std::string_view type);

// The file URL of the desktop file of the default application; nothing when
// there is none.
std::optional<std::string> defaultApplicationURL(std::string_view type,
                                                 const Environment& environment = Environment::process());

// The type the globs give the extension ("html"): highest weight, then
// longest pattern, case-sensitive patterns first.
std::optional<std::string> mimeTypeForExtension(std::string_view extension,
                                                const Environment& environment = Environment::process());
std::optional<std::string> defaultApplicationURLForExtension(std::string_view extension,
                                                             const Environment& environment = Environment::process());

}  // namespace vorlix
