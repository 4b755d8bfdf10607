#pragma once

// The error a failed file-system call reports in errno, by our names.

#include "base/Error.h"

namespace nimbrel::platform {

Error errorFromErrno(int error_number) noexcept;

}  // namespace nimbrel::platform
