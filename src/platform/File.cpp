#include "platform/File.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/AllocatedPath.h"
#include "platform/Errno.h"

namespace nimbrel::platform {

namespace {

FileKind kindOf(mode_t mode) {
  switch (mode & S_IFMT) {
    case S_IFBLK:
      return FileKind::block_device;
    case S_IFCHR:
      return FileKind::character_device;
    case S_IFDIR:
      return FileKind::directory;
    case S_IFIFO:
      return FileKind::named_pipe;
    case S_IFLNK:
      return FileKind::sym_link;
    case S_IFREG:
      return FileKind::file;
    case S_IFSOCK:
      return FileKind::unix_domain_socket;
    default:
      return FileKind::unknown;
  }
}

}  // namespace

Result<File> File::openForReading(std::string_view path) noexcept {
  // The system would read such a path only up to the zero byte.
  if (path.find('\0') != std::string_view::npos) return fail(Error::BadPathName);
  const AllocatedPath terminated = TRY(AllocatedPath::join(heapAllocator(), {path}));
  const int descriptor = ::open(terminated.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return fail(errorFromErrno(errno));
  return File(descriptor);
}

File::~File() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

Result<File::Status> File::status() const noexcept {
  struct stat status {};
  if (::fstat(descriptor_, &status) != 0) return fail(errorFromErrno(errno));
  return Status{kindOf(status.st_mode), static_cast<std::uint64_t>(status.st_size)};
}

Result<std::size_t> File::read(std::span<char> buffer) noexcept {
  while (true) {
    const ssize_t count = ::read(descriptor_, buffer.data(), buffer.size());
    if (count >= 0) return static_cast<std::size_t>(count);
    if (errno == EINTR) continue;
    return fail(errno == EAGAIN ? Error::WouldBlock : Error::ReadFailed);
  }
}

}  // namespace nimbrel::platform
