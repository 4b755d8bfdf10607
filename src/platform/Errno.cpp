/*
 * Translates errno values into the program's own errors with one switch, where several numbers may
 * share a result.
 */
#include "platform/Errno.h"

#include <cerrno>

namespace nimbrel::platform {

Error errorFromErrno(int error_number) noexcept {
  switch (error_number) {
    case ENOENT:
      return Error::FileNotFound;
    case EACCES:
    case EPERM:
      return Error::AccessDenied;
    case ENOTDIR:
      return Error::NotDir;
    case ENAMETOOLONG:
      return Error::NameTooLong;
    case ELOOP:
      return Error::SymLinkLoop;
    case EMFILE:
      return Error::ProcessFdQuotaExceeded;
    case ENFILE:
      return Error::SystemFdQuotaExceeded;
    case ENOMEM:
      return Error::SystemResources;
    case ENXIO:
    case ENODEV:
      return Error::NoDevice;
    // Numbers without a case end here, EINTR and EAGAIN among them, so callers that care must test
    // those first.
    default:
      return Error::Unexpected;
  }
}

}  // namespace nimbrel::platform
