/*
 * Turns the path of a lock file into a held lock or the id of its holder. claim writes its own id
 * only after flock succeeds, so a refused claim leaves the content alone and reads it through
 * writtenHolder. A result with an invalid descriptor lets the launch go on without a lock.
 */
#include "shell/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <charconv>
#include <string>
#include <string_view>

#include "base/BundleIdentifier.h"
#include "base/Logger.h"
#include "base/UserFolders.h"
#include "platform/AppDataDirectory.h"

namespace vorlix {
namespace {

constexpr Logger instance_log{"InstanceLock"};

std::optional<pid_t> writtenHolder(int fd) {
  char bytes[32];
  const ssize_t count = ::pread(fd, bytes, sizeof bytes, 0);
  if (count <= 0) return std::nullopt;
  const std::string_view text(bytes, std::size_t(count));
  // Half written until its line feed.
  const std::size_t end = text.find('\n');
  if (end == std::string_view::npos) return std::nullopt;
  pid_t pid = 0;
  const auto [last, error] = std::from_chars(text.data(), text.data() + end, pid);
  // The number must fill the whole line: "4711\n" gives 4711, while "12x\n" and "-3\n" give
  // nothing.
  if (error != std::errc() || last != text.data() + end || pid <= 0) return std::nullopt;
  return pid;
}

}  // namespace

std::filesystem::path InstanceLock::fileURL(const Environment& environment) {
  return appDataDirectory(environment) / ("instance" + instanceSuffix() + ".lock");
}

std::expected<InstanceLock, InstanceTaken> InstanceLock::claim(const std::filesystem::path& file) {
  (void)makePrivateFolders(file.parent_path());
  // Opened without O_TRUNC, since the file may hold the id of a running holder.
  FileDescriptor fd(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  if (!fd.valid()) {
    instance_log.error("the instance lock {} cannot be opened: {}", file.string(), errorText(errno));
    return InstanceLock(std::move(fd));
  }
  while (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK) return std::unexpected(InstanceTaken{writtenHolder(fd.get())});
    instance_log.error("the instance lock {} cannot be taken: {}", file.string(), errorText(errno));
    return InstanceLock(FileDescriptor());
  }
  const std::string line = std::to_string(::getpid()) + "\n";
  // Emptied first, so that "99\n" over "12345\n" does not leave "45\n" behind. A failure here is
  // only logged; the lock is held all the same.
  if (::ftruncate(fd.get(), 0) != 0 || ::pwrite(fd.get(), line.data(), line.size(), 0) != ssize_t(line.size())) {
    instance_log.error("the instance lock {} does not take the process id: {}", file.string(), errorText(errno));
  }
  return InstanceLock(std::move(fd));
}

}  // namespace vorlix
