#include "base/ShortSocketPath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "base/FileDescriptor.h"
#include "base/Fnv1a.h"
#include "base/UnixSocket.h"
#include "base/UserFolders.h"

namespace vorlix {

namespace {

// Makes the folder with mode 0700 when missing and takes it only when it is a
// folder (no link) of `user`, checked and restricted through one descriptor
// so that it cannot be swapped meanwhile.
bool claimPrivateFolder(const std::filesystem::path& folder, uid_t user) {
  ::mkdir(folder.c_str(), 0700);
  const FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat status{};
  if (!fd.valid() || ::fstat(fd.get(), &status) != 0 || status.st_uid != user) return false;
  return (status.st_mode & 077) == 0 || ::fchmod(fd.get(), 0700) == 0;
}

}  // namespace

std::filesystem::path shortSocketDirectory(const Environment& environment) {
  if (const auto runtime = environment.variable("XDG_RUNTIME_DIR"); runtime && !runtime->empty()) {
    const std::filesystem::path folder = std::filesystem::path(*runtime) / "vorlix";
    if (claimPrivateFolder(folder, environment.user)) return folder;
  }
  const std::filesystem::path shared = environment.temporaryRoot / ("vorlix-" + std::to_string(environment.user));
  if (claimPrivateFolder(shared, environment.user)) return shared;
  const std::filesystem::path fallback = privateTemporaryDirectory(environment) / "vorlix";
  makePrivateFolders(fallback);
  return fallback;
}

std::filesystem::path fittingSocketURL(const std::filesystem::path& path, const Environment& environment) {
  if (makeUnixSocketAddress(path.native())) return path;
  return shortSocketDirectory(environment) / (fnv1a32(path.native()) + "-" + path.filename().native());
}

}  // namespace vorlix
