#pragma once

// The kind of a project folder, told by the marker files directly in it,
// and the development-server address a kind proposes. Any thread.

#include <optional>
#include <string>
#include <string_view>

#include "base/Environment.h"
#include "terminal/windows/ProjectKind.h"

namespace vorlix {

// Never fails: an empty, missing or unreadable path is `generic`, and a
// folder that cannot be listed only hides its entries. "~" is the home of
// `environment`.
ProjectKind detectProjectKind(std::string_view path, const Environment& environment = Environment::process());

// The local machine's HTTP address on the kind's port; none for the kinds
// without a development server.
std::optional<std::string> defaultBrowserURL(ProjectKind kind);

}  // namespace vorlix
