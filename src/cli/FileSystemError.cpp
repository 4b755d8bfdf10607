/*
 * Translates an errno value into an error, naming some cases itself and leaving the rest to the
 * platform's general mapping.
 */
#include "cli/FileSystemError.h"

#include <cerrno>

#include "platform/Errno.h"

namespace nimbrel::cli {

Error fileSystemError(int error_number) noexcept {
  switch (error_number) {
    case EPERM:
      return Error::PermissionDenied;
    case EROFS:
      return Error::ReadOnlyFileSystem;
    case EIO:
      return Error::InputOutput;
    // A full disk and an exhausted quota become one error.
    case ENOSPC:
    case EDQUOT:
      return Error::NoSpaceLeft;
    case EFBIG:
      return Error::FileTooBig;
    default:
      return platform::errorFromErrno(error_number);
  }
}

}  // namespace nimbrel::cli
