#include "platform/StandardDir.h"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <climits>

#include "platform/XdgDir.h"

namespace nimbrel::platform {

namespace {

constexpr xdg::Kind kindOf(StandardFolder folder) {
  switch (folder) {
    case StandardFolder::application_support:
      return xdg::Kind::data;
    case StandardFolder::caches:
      return xdg::Kind::cache;
  }
  return xdg::Kind::data;
}

bool makeOne(const char* path) { return ::mkdir(path, 0700) == 0 || errno == EEXIST; }

// Makes the absolute `path` a directory, with every missing parent; what
// exists already keeps its mode.
bool makeDirectories(std::string_view path) {
  std::array<char, PATH_MAX> prefix;
  if (path.size() >= prefix.size()) return false;
  path.copy(prefix.data(), path.size());
  prefix[path.size()] = '\0';
  for (std::size_t slash = path.find('/', 1); slash != std::string_view::npos; slash = path.find('/', slash + 1)) {
    prefix[slash] = '\0';
    const bool made = makeOne(prefix.data());
    prefix[slash] = '/';
    if (!made) return false;
  }
  struct stat status;
  return makeOne(prefix.data()) && ::stat(prefix.data(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

Result<AllocatedPath> standardDir(Allocator& allocator, const Environment& environment, StandardFolder folder,
                                  std::string_view first, std::string_view second) noexcept {
  const Result<AllocatedPath> base = xdgDir(allocator, environment, kindOf(folder));
  if (!base) return fail(base.error() == Error::OutOfMemory ? Error::OutOfMemory : Error::AppleAPIFailed);
  // A relative folder would be made inside whatever the working directory is.
  if (!base->view().starts_with('/') || !makeDirectories(base->view())) return fail(Error::AppleAPIFailed);
  return AllocatedPath::join(allocator, {base->view(), first, second});
}

}  // namespace nimbrel::platform
