#pragma once

// Which project a folder belongs to starts from one written form of the
// folder: the same path always gives the same text.

#include <optional>
#include <string>
#include <string_view>

#include "base/Environment.h"

namespace vorlix::PortProjectAttribution {

// `path` as an absolute folder: a leading "~" becomes the home folder, "."
// and ".." are resolved without touching the disk, and trailing slashes go
// ("/" stays). None for an empty or relative path, or "~" without a home.
std::optional<std::string> normalizePath(std::string_view path,
                                         const Environment& environment = Environment::process());

}  // namespace vorlix::PortProjectAttribution
