/*
 * Opens the file, writes the parts one after another and closes it, reporting the first error met
 * on the way.
 */
#include "platform/NewFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "base/Allocator.h"
#include "platform/AllocatedPath.h"
#include "platform/Errno.h"

namespace nimbrel::platform {

namespace {

Result<void> writeAll(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    // write may take fewer bytes than offered, so the loop drops those taken and offers the rest.
    // EINTR means a signal came before anything was written, and the same bytes are tried again.
    const ssize_t count = ::write(descriptor, bytes.data(), bytes.size());
    if (count < 0) {
      if (errno == EINTR) continue;
      return fail(errorFromErrno(errno));
    }
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  return {};
}

}  // namespace

Result<void> writeNewFile(std::string_view path, std::initializer_list<std::string_view> parts, mode_t mode) noexcept {
  // A zero byte inside the path would end the C string early and open a different file.
  if (path.find('\0') != std::string_view::npos) return fail(Error::BadPathName);
  const AllocatedPath terminated = TRY(AllocatedPath::join(heapAllocator(), {path}));
  const int descriptor = ::open(terminated.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (descriptor < 0) return fail(errorFromErrno(errno));
  Result<void> written;
  for (const std::string_view part : parts) {
    // Breaks instead of returning, so the descriptor is closed after a failed write as well.
    if (written = writeAll(descriptor, part); !written) break;
  }
  // A failed close can mean the data never reached the file.
  if (::close(descriptor) != 0 && written) return fail(errorFromErrno(errno));
  // A write error is returned from here even if closing failed too, since it came first.
  return written;
}

}  // namespace nimbrel::platform
