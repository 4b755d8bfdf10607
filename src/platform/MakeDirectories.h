#pragma once

// Making a directory with every missing parent, as `mkdir -p` does.

#include <string_view>

#include "base/Error.h"

namespace nimbrel::platform {

// Makes the absolute `path` a directory, with its missing parents, open to the
// user alone; what exists already keeps its mode. NameTooLong; NotDir when the
// path or a parent is something else; the errors of making one.
[[nodiscard]] Result<void> makeDirectories(std::string_view path) noexcept;

}  // namespace nimbrel::platform
