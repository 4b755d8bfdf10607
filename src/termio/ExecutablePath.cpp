#include "termio/ExecutablePath.h"

#include <unistd.h>

#include <cerrno>

#include "platform/Directory.h"
#include "platform/Errno.h"
#include "termio/ChildPath.h"

namespace nimbrel::termio {

Result<std::string_view> executablePath(std::span<char> buffer) noexcept {
  // Room for one byte more than a child's path may have: a link that fills it
  // is too long.
  char link[ChildPath::capacity + 1];
  const ssize_t length = ::readlink("/proc/self/exe", link, sizeof link);
  if (length < 0) return fail(platform::errorFromErrno(errno));
  if (std::size_t(length) == sizeof link) return fail(Error::NameTooLong);
  return platform::realPath({link, std::size_t(length)}, buffer);
}

}  // namespace nimbrel::termio
