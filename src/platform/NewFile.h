#pragma once

// Writing a whole file in one go.

#include <sys/types.h>

#include <initializer_list>
#include <string_view>

#include "base/Error.h"

namespace nimbrel::platform {

// Creates the file, or empties the one there, with permission bits `mode`
// less the process's file-creation mask, and writes the parts in order. The
// errors of opening, writing or closing it.
[[nodiscard]] Result<void> writeNewFile(std::string_view path, std::initializer_list<std::string_view> parts,
                                        mode_t mode = 0666) noexcept;

}  // namespace nimbrel::platform
