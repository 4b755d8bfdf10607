#pragma once

// Where the running program lives, so that its own folder can go on the
// child's PATH.

#include <span>
#include <string_view>

#include "base/Error.h"

namespace nimbrel::termio {

// The path of the running executable as the kernel reports it, symbolic
// links resolved, placed in `buffer`. NameTooLong when it does not fit; the
// errors of resolving it (FileNotFound once the file was deleted, ...).
[[nodiscard]] Result<std::string_view> executablePath(std::span<char> buffer) noexcept;

}  // namespace nimbrel::termio
