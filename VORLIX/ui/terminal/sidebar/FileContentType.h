#pragma once

// What kind of content a file holds, as the desktop's type database names
// it ("image/png"), for the sidebar's drops.

#include <optional>
#include <string>

namespace vorlix::ui {

// None when there is no such file or its type cannot be told.
std::optional<std::string> fileContentType(const std::string& path);

}  // namespace vorlix::ui
