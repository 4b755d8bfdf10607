/*
 * Tries the kernel's no-replace rename first and falls back to a link and an unlink only when the
 * flag or the call is unsupported; other errors go straight to the caller.
 */
#include "base/RenameWithoutReplacing.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>

namespace vorlix {

namespace {

std::error_code errnoCode() { return {errno, std::generic_category()}; }

}  // namespace

std::error_code renameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
  // EINVAL: the file system does not know the flag.
  if (errno != EINVAL && errno != ENOSYS) return errnoCode();
  return linkThenUnlink(from, to);
}

std::error_code linkThenUnlink(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::link(from.c_str(), to.c_str()) != 0) return errnoCode();
  if (::unlink(from.c_str()) != 0) {
    // Saved before the next unlink, which may overwrite errno while undoing the link.
    const std::error_code error = errnoCode();
    ::unlink(to.c_str());
    return error;
  }
  return {};
}

}  // namespace vorlix
