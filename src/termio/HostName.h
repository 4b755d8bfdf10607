#pragma once

// This machine's name, read afresh on every call.

#include <span>
#include <string_view>

#include "base/Error.h"

namespace nimbrel::termio {

// The name up to its first NUL, or the whole buffer when it holds none;
// PermissionDenied or Unexpected when the system refuses.
[[nodiscard]] Result<std::string_view> machineHostName(std::span<char, 72> buffer) noexcept;

}  // namespace nimbrel::termio
