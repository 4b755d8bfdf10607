/*
 * Lists a folder by pairing a directory stream with a status lookup for each candidate entry.
 * open() gives the stream to the object, next() advances it until a regular file turns up, and the
 * destructor closes it.
 */
#include "platform/RegularFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/Errno.h"

namespace nimbrel::platform {

Result<RegularFiles> RegularFiles::open(const char* path) noexcept {
  const int descriptor = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return fail(errorFromErrno(errno));
  DIR* const directory = ::fdopendir(descriptor);
  if (directory == nullptr) {
    // close() may overwrite errno, so it is saved first. A successful fdopendir takes the
    // descriptor over, which is why only this path closes it directly.
    const int error = errno;
    ::close(descriptor);
    return fail(errorFromErrno(error));
  }
  return RegularFiles(directory);
}

RegularFiles::~RegularFiles() {
  // Null after a move: the new object owns the stream then.
  if (directory_ != nullptr) ::closedir(directory_);
}

Result<std::optional<RegularFiles::File>> RegularFiles::next() noexcept {
  for (;;) {
    // readdir returns null both at the end and on an error; only errno, cleared beforehand, tells
    // the two apart.
    errno = 0;
    const dirent* const entry = ::readdir(directory_);
    if (entry == nullptr) {
      if (errno != 0) return fail(errorFromErrno(errno));
      return std::optional<File>();
    }
    // Some file systems report DT_UNKNOWN for everything, so such entries go on to the status
    // check below.
    if (entry->d_type != DT_REG && entry->d_type != DT_UNKNOWN) continue;
    File file{.name = entry->d_name, .status = {}};
    if (::fstatat(::dirfd(directory_), entry->d_name, &file.status, AT_SYMLINK_NOFOLLOW) != 0) {
      return fail(errorFromErrno(errno));
    }
    if (S_ISREG(file.status.st_mode)) return std::optional<File>(file);
  }
}

}  // namespace nimbrel::platform
