/*
 * Asks the system for the host name and returns it as a view into the caller's buffer, so the view
 * lives no longer than that buffer.
 */
#include "termio/HostName.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace nimbrel::termio {

Result<std::string_view> machineHostName(std::span<char, 72> buffer) noexcept {
  if (gethostname(buffer.data(), buffer.size()) != 0) {
    return fail(errno == EPERM ? Error::PermissionDenied : Error::Unexpected);
  }
  // POSIX leaves open whether a truncated name ends in a NUL, so the search stops at the buffer's
  // end.
  const void* nul = std::memchr(buffer.data(), 0, buffer.size());
  return std::string_view(buffer.data(), nul != nullptr ? static_cast<const char*>(nul) - buffer.data() : buffer.size());
}

}  // namespace nimbrel::termio
