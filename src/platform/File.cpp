/*
 * Wraps a descriptor in an object that owns it, from one of the opening functions until the
 * destructor closes it. Paths are first copied into zero-terminated storage, and system call
 * failures come back as error values. Identity rests on the device and inode pair from status(),
 * which isAt and removeName compare with what a path names at that moment. Opens for reading or
 * update are non-blocking, which is why read can meet a pipe without data.
 */
#include "platform/File.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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

// The path with the zero byte the system calls want; one inside it would cut
// the path short.
Result<AllocatedPath> terminate(std::string_view path) {
  if (path.find('\0') != std::string_view::npos) return fail(Error::BadPathName);
  return AllocatedPath::join(heapAllocator(), {path});
}

}  // namespace

Result<File> File::openForReading(std::string_view path, FinalLink final_link) noexcept {
  const AllocatedPath terminated = TRY(terminate(path));
  // O_NONBLOCK lets a named pipe open before it has a writer. O_NOFOLLOW concerns the last
  // component alone: links earlier in the path are still followed, and a link at the end gives
  // ELOOP, reported as SymLinkLoop.
  const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (final_link == FinalLink::refuse ? O_NOFOLLOW : 0);
  const int descriptor = ::open(terminated.c_str(), flags);
  if (descriptor < 0) return fail(errorFromErrno(errno));
  return File(descriptor);
}

Result<File> File::openForUpdate(std::string_view path, Creation creation) noexcept {
  const AllocatedPath terminated = TRY(terminate(path));
  // Without O_TRUNC an existing file keeps its contents.
  const int flags = O_RDWR | O_NONBLOCK | O_CLOEXEC | (creation == Creation::create ? O_CREAT : 0);
  // The mode counts only when the file is made, and the umask can only take bits away.
  const int descriptor = ::open(terminated.c_str(), flags, 0600);
  if (descriptor < 0) return fail(errorFromErrno(errno));
  return File(descriptor);
}

std::expected<File, int> File::openSharedMemory(std::string_view name) noexcept {
  if (name.find('\0') != std::string_view::npos) return std::unexpected(EINVAL);
  const Result<AllocatedPath> terminated = AllocatedPath::join(heapAllocator(), {name});
  // Callers get an errno value here, so a failed copy of the name is reported as ENOMEM.
  if (!terminated) return std::unexpected(ENOMEM);
  // An object is a file of the shared memory file system: a named pipe put
  // there would block a plain open.
  const int descriptor = ::shm_open(terminated->c_str(), O_RDONLY | O_NONBLOCK, 0);
  if (descriptor < 0) return std::unexpected(errno);
  return File(descriptor);
}

Result<void> File::unlinkSharedMemory(std::string_view name) noexcept {
  if (name.find('\0') != std::string_view::npos) return fail(Error::BadPathName);
  const AllocatedPath terminated = TRY(AllocatedPath::join(heapAllocator(), {name}));
  if (::shm_unlink(terminated.c_str()) != 0) return fail(errorFromErrno(errno));
  return {};
}

File::~File() {
  // A moved-from File holds -1 and has nothing to close.
  if (descriptor_ >= 0) ::close(descriptor_);
}

Result<File::Status> File::status() const noexcept {
  struct stat status {};
  if (::fstat(descriptor_, &status) != 0) return fail(errorFromErrno(errno));
  return Status{kindOf(status.st_mode), static_cast<std::uint64_t>(status.st_size), status.st_uid, status.st_dev,
                status.st_ino};
}

Result<std::size_t> File::read(std::span<char> buffer) noexcept {
  while (true) {
    const ssize_t count = ::read(descriptor_, buffer.data(), buffer.size());
    if (count >= 0) return static_cast<std::size_t>(count);
    // A signal arrived before any byte was read, so trying again loses nothing.
    if (errno == EINTR) continue;
    return fail(errno == EAGAIN ? Error::WouldBlock : Error::ReadFailed);
  }
}

Result<void> File::seek(std::uint64_t offset) noexcept {
  // The range is checked before the cast: off_t is signed, and 2^63 would turn negative.
  if (offset > std::uint64_t(INT64_MAX) || ::lseek(descriptor_, off_t(offset), SEEK_SET) < 0)
    return fail(Error::Unexpected);
  return {};
}

Result<std::string_view> File::path(std::span<char> buffer) const noexcept {
  // The kernel keeps the resolved path of every open file.
  char link[32];
  *fmt::format_to_n(link, sizeof link - 1, "/proc/self/fd/{}", descriptor_).out = '\0';
  const ssize_t length = ::readlink(link, buffer.data(), buffer.size());
  if (length < 0) return fail(Error::Unexpected);
  // readlink cuts a long path silently and adds no terminator, so a full buffer may hold only part
  // of it. A path of exactly buffer.size() bytes is refused too.
  if (std::size_t(length) == buffer.size()) return fail(Error::NameTooLong);
  return std::string_view(buffer.data(), std::size_t(length));
}

Result<bool> File::isAt(std::string_view path) const noexcept {
  const AllocatedPath terminated = TRY(terminate(path));
  struct stat named {};
  if (::stat(terminated.c_str(), &named) != 0) {
    // Only a missing name means false; a path through something that is not a folder gives NotDir.
    if (errno == ENOENT) return false;
    return fail(errorFromErrno(errno));
  }
  const Status self = TRY(status());
  // Inode numbers are unique only within one device, so both must match.
  return named.st_dev == self.device && named.st_ino == self.inode;
}

Result<bool> File::tryLockExclusive() noexcept {
  while (::flock(descriptor_, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) return false;
    if (errno != EINTR) return fail(errorFromErrno(errno));
  }
  return true;
}

void File::unlock() noexcept { (void)::flock(descriptor_, LOCK_UN); }

Result<void> File::removeName(std::string_view path) const noexcept {
  const std::size_t slash = path.rfind('/');
  // Needs a slash with a name after it: "file", "/" and "/tmp/" all stop here.
  if (slash == std::string_view::npos || slash + 1 == path.size()) return fail(Error::FileNotFound);
  if (path.find('\0') != std::string_view::npos) return fail(Error::BadPathName);
  // "/tmp/x" splits into "/tmp" and "x"; for "/x" the part before the slash is empty, so the root
  // is given by name.
  const AllocatedPath directory_path =
      TRY(AllocatedPath::join(heapAllocator(), {slash == 0 ? "/" : path.substr(0, slash)}));
  const AllocatedPath name = TRY(AllocatedPath::join(heapAllocator(), {path.substr(slash + 1)}));

  // Lookup and removal go through one directory descriptor, so the name
  // checked is the name removed even if a folder on the way is swapped.
  const int descriptor = ::open(directory_path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return fail(errorFromErrno(errno));
  // Held as a File so that each return below closes it.
  const File directory(descriptor);
  struct stat named {};
  // The name itself is examined, not its target: a link has its own inode and so fails the
  // comparison below.
  if (::fstatat(directory.descriptor_, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0)
    return fail(errorFromErrno(errno));
  const Status self = TRY(status());
  if (named.st_dev != self.device || named.st_ino != self.inode) return fail(Error::FileNotFound);
  if (::unlinkat(directory.descriptor_, name.c_str(), 0) != 0) return fail(errorFromErrno(errno));
  return {};
}

}  // namespace nimbrel::platform
