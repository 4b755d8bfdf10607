#include "platform/Directory.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "platform/Errno.h"

namespace nimbrel::platform {

namespace {

// The system calls want terminated paths.
struct TerminatedPath {
  char text[PATH_MAX];
};

Result<const char*> terminate(std::string_view path, TerminatedPath& out) {
  if (path.size() >= sizeof out.text) return fail(Error::NameTooLong);
  path.copy(out.text, path.size());
  out.text[path.size()] = '\0';
  return out.text;
}

// Closes a descriptor however the scope is left.
struct Closing {
  int descriptor;
  ~Closing() { ::close(descriptor); }
};

}  // namespace

Result<Directory> Directory::open(std::string_view path) noexcept {
  TerminatedPath terminated;
  const char* const name = TRY(terminate(path.empty() ? "." : path, terminated));
  const int descriptor = ::open(name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return fail(errorFromErrno(errno));
  return Directory(descriptor);
}

Directory::~Directory() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

Result<std::string_view> Directory::realPath(std::string_view name, std::span<char> buffer) const noexcept {
  TerminatedPath terminated;
  // O_PATH only looks the file up: no read access needed, nothing blocks.
  const int file = ::openat(descriptor_, TRY(terminate(name, terminated)), O_PATH | O_CLOEXEC);
  if (file < 0) return fail(errorFromErrno(errno));
  const Closing closing{file};

  // The kernel keeps the resolved path of every open file.
  char link[32];
  *fmt::format_to_n(link, sizeof link - 1, "/proc/self/fd/{}", file).out = '\0';
  const ssize_t length = ::readlink(link, buffer.data(), buffer.size());
  // The file is open, so a failure here is the system's, not the name's.
  if (length < 0) return fail(Error::Unexpected);
  if (std::size_t(length) == buffer.size()) return fail(Error::NameTooLong);
  return std::string_view(buffer.data(), std::size_t(length));
}

Result<std::string_view> realPath(std::string_view path, std::span<char> buffer) noexcept {
  const Directory working_directory = TRY(Directory::open({}));
  return working_directory.realPath(path, buffer);
}

}  // namespace nimbrel::platform
