#pragma once

// The error a failed file-system call of the command-line actions reports in
// errno, by our names.

#include "base/Error.h"

namespace nimbrel::cli {

// PermissionDenied (EPERM), ReadOnlyFileSystem, InputOutput, NoSpaceLeft
// (also a full quota), FileTooBig; otherwise as the platform names them.
[[nodiscard]] Error fileSystemError(int error_number) noexcept;

}  // namespace nimbrel::cli
