/*
 * Replaces a file by filling a temporary one in the same folder and renaming it over the
 * destination. The order matters: refuse links, open the folder, create and fill the temporary,
 * set its mode, sync, close, look at the destination again, rename. Each early return after the
 * temporary exists relies on its guard object to remove it. A separate helper resolves paths whose
 * last parts do not exist yet, which lets callers judge a destination before anything is created.
 */
#include "agent/safety/files/AgentSafeWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <system_error>
#include <vector>

#include "agent/safety/files/AgentFilePaths.h"
#include "base/FileDescriptor.h"
#include "base/UUID.h"

namespace vorlix::AgentSafeWrite {

namespace {

constexpr std::string_view temporary_prefix = ".vorlix.tmp.";

std::unexpected<Error> failure(Error::Kind kind, int errno_value = 0) {
  return std::unexpected(Error(kind, errno_value));
}

// The destination's folder and name; a trailing "/" names the folder before it.
struct Place {
  std::string folder;
  std::string name;
};

Place placeOf(const std::filesystem::path& destination) {
  std::error_code ignored;
  std::string path = std::filesystem::absolute(destination, ignored).string();
  while (path.size() > 1 && path.ends_with('/')) path.pop_back();
  const std::size_t slash = path.rfind('/');
  // For "/a" the slash is at 0 and the text before it is empty, so the root has to be named
  // outright.
  return {slash == 0 ? std::string("/") : path.substr(0, slash), path.substr(slash + 1)};
}

bool isLink(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

// The new file, removed again unless it was renamed.
class Temporary {
 public:
  Temporary(int folder, std::string name) : folder_(folder), name_(std::move(name)) {}
  Temporary(const Temporary&) = delete;
  Temporary& operator=(const Temporary&) = delete;
  ~Temporary() {
    if (!kept_) ::unlinkat(folder_, name_.c_str(), 0);
  }

  const char* name() const { return name_.c_str(); }
  void keep() { kept_ = true; }

 private:
  int folder_;
  std::string name_;
  bool kept_ = false;
};

}  // namespace

std::string Error::description() const {
  switch (kind_) {
    case Kind::openFailed:
      return "open(2) failed: " + errnoText(errno_);
    case Kind::writeFailed:
      return "write(2) failed: " + errnoText(errno_);
    case Kind::closeFailed:
      return "close(2) failed: " + errnoText(errno_) + " (buffered I/O error)";
    case Kind::renameFailed:
      return "rename(2) failed: " + errnoText(errno_);
    case Kind::destinationIsSymlink:
      return "Refusing to write through a symlink at the destination.";
    case Kind::parentIsSymlink:
      return "Refusing to write into a directory whose final component is a symlink.";
  }
  return {};
}

std::string errnoText(int value) { return errorText(value) + " (errno " + std::to_string(value) + ")"; }

std::expected<void, Error> writeAll(std::string_view bytes, int fd) {
  // The qualified name reaches the base helper, because unqualified lookup would stop at this
  // function. errno is read at once, before another call can change it.
  if (!vorlix::writeAll(fd, bytes)) return failure(Error::Kind::writeFailed, errno);
  return {};
}

std::expected<void, Error> writeAtomically(std::string_view bytes, const std::filesystem::path& destination) {
  return writeAtomically(bytes, destination, nullptr);
}

std::expected<void, Error> writeAtomically(std::string_view bytes, const std::filesystem::path& destination,
                                           const std::function<void()>& beforeRecheck) {
  const Place place = placeOf(destination);
  const std::string target = place.folder == "/" ? "/" + place.name : place.folder + "/" + place.name;

  struct stat status {};
  const bool existed = ::lstat(target.c_str(), &status) == 0;
  if (existed && S_ISLNK(status.st_mode)) return failure(Error::Kind::destinationIsSymlink);
  const bool keeps_mode = existed && S_ISREG(status.st_mode);
  const mode_t kept_mode = status.st_mode & 07777;

  if (isLink(place.folder)) return failure(Error::Kind::parentIsSymlink);
  // Every later step names the file relative to this descriptor, so the
  // folder checked is the folder written in.
  const FileDescriptor folder(::open(place.folder.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!folder.valid()) {
    // Saved first because the lstat inside isLink may overwrite errno.
    const int error = errno;
    // A link put in the folder's place since its check.
    if (error == ENOTDIR && isLink(place.folder)) return failure(Error::Kind::parentIsSymlink);
    return failure(Error::Kind::openFailed, error);
  }

  const std::string temporary_name = std::string(temporary_prefix) + UUID().string();
  // O_EXCL makes the open fail rather than reuse an existing name. A replacement starts at 0600,
  // so its bytes are not readable by others before the old mode is restored.
  FileDescriptor file(::openat(folder.get(), temporary_name.c_str(),
                               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, existed ? 0600 : 0666));
  if (!file.valid()) return failure(Error::Kind::openFailed, errno);
  // Made only after the open succeeded, so a failed open removes nothing. It is declared after
  // `folder` and so destroyed first, while the descriptor it uses is still open.
  Temporary temporary(folder.get(), temporary_name);

  if (auto written = writeAll(bytes, file.get()); !written) return written;
  // Comes after the write because writing can clear set-id bits, and uses fchmod because a mode
  // given to open would lose the umask's bits.
  if (keeps_mode && ::fchmod(file.get(), kept_mode) != 0) return failure(Error::Kind::writeFailed, errno);
  // Syncing before the rename keeps the destination's name from reaching a file whose data is not
  // yet on disk.
  if (::fsync(file.get()) != 0) return failure(Error::Kind::writeFailed, errno);
  // The descriptor is gone after close whatever it answers.
  if (::close(file.release()) != 0) return failure(Error::Kind::closeFailed, errno);

  if (beforeRecheck) beforeRecheck();
  // Catches a link that appeared since the first look. The rename itself replaces a link at the
  // new name and does not follow it.
  if (::fstatat(folder.get(), place.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(status.st_mode)) {
    return failure(Error::Kind::destinationIsSymlink);
  }
  if (::renameat(folder.get(), temporary.name(), folder.get(), place.name.c_str()) != 0) {
    return failure(Error::Kind::renameFailed, errno);
  }
  // The temporary name is gone after the rename, so the destructor must not try to remove it.
  temporary.keep();
  return {};
}

std::optional<std::string> nearestExistingAncestor(const std::filesystem::path& path) {
  std::string existing = AgentFilePaths::standardized(path.string());
  if (existing.empty()) return std::nullopt;
  std::vector<std::string> missing;
  struct stat status {};
  // lstat counts a dangling link as existing, so the walk stops there and realpath fails, instead
  // of the link passing for a missing name.
  while (::lstat(existing.c_str(), &status) != 0) {
    const std::size_t slash = existing.rfind('/');
    const std::string parent = slash == 0 ? std::string("/") : existing.substr(0, slash);
    if (parent == existing) break;
    // Names are met from last to first, so each goes to the front to keep path order.
    missing.insert(missing.begin(), existing.substr(slash + 1));
    existing = parent;
  }
  const std::unique_ptr<char, decltype(&std::free)> real(::realpath(existing.c_str(), nullptr), &std::free);
  if (!real) return std::nullopt;
  std::string resolved = real.get();
  // If only "/a/b" of "/a/b/c/d" exists and its real path is "/r", the result is "/r/c/d". The
  // slash test avoids "//c" when the ancestor is the root.
  for (const std::string& name : missing) resolved += (resolved.ends_with('/') ? "" : "/") + name;
  return resolved;
}

}  // namespace vorlix::AgentSafeWrite
