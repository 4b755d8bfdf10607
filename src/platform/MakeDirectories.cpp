/*
 * Makes each prefix of a path in turn, from the top down, using one stack copy in which a slash
 * becomes a terminator for the length of a call.
 */
#include "platform/MakeDirectories.h"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <climits>

#include "platform/Errno.h"

namespace nimbrel::platform {

namespace {

Result<void> makeOne(const char* path) {
  if (::mkdir(path, 0700) == 0) return {};
  if (errno != EEXIST) return fail(errorFromErrno(errno));
  // Something is already there, which is fine if it is a directory. stat follows symbolic links,
  // so a link to a directory passes too.
  struct stat status;
  if (::stat(path, &status) != 0) return fail(errorFromErrno(errno));
  if (!S_ISDIR(status.st_mode)) return fail(Error::NotDir);
  return {};
}

}  // namespace

Result<void> makeDirectories(std::string_view path) noexcept {
  std::array<char, PATH_MAX> prefix;
  if (path.size() >= prefix.size()) return fail(Error::NameTooLong);
  path.copy(prefix.data(), path.size());
  prefix[path.size()] = '\0';
  // Starting at 1 skips the leading slash: `/a/b` makes `/a` here and `/a/b` after the loop.
  for (std::size_t slash = path.find('/', 1); slash != std::string_view::npos; slash = path.find('/', slash + 1)) {
    prefix[slash] = '\0';
    const Result<void> made = makeOne(prefix.data());
    // Put back so that the next, longer prefix reads as a whole path again.
    prefix[slash] = '/';
    TRY(made);
  }
  return makeOne(prefix.data());
}

}  // namespace nimbrel::platform
