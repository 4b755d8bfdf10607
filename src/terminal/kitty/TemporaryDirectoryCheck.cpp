/*
 * Decides by comparing text whether a path lies in /tmp, in /dev/shm or in the directory named by
 * the environment. Only that last directory is ever resolved; `path` is compared as given.
 */
#include <climits>
#include <optional>

#include "platform/Directory.h"
#include "terminal/kitty/Media.h"

namespace nimbrel::terminal::kitty::graphics {

namespace {

constexpr std::string_view default_temporary_directory = "/tmp";
// A temporary directory longer than this is not resolved.
constexpr std::size_t max_directory_length = 1023;

// "/srv/t///" becomes "/srv/t", and "/" becomes empty.
std::string_view withoutTrailingSlashes(std::string_view path) {
  while (path.ends_with('/')) path.remove_suffix(1);
  return path;
}

// Whether `path` names something inside `directory`. The root, whose
// trailing slash goes, contains nothing: it is no temporary directory.
bool isInside(std::string_view path, std::string_view directory) {
  // At least one character must follow the slash, so "/tmp/" is not inside "/tmp". The size test
  // also keeps the index below in range.
  directory = withoutTrailingSlashes(directory);
  return !directory.empty() && path.size() > directory.size() + 1 && path.starts_with(directory) &&
         path[directory.size()] == '/';
}

}  // namespace

Result<void> checkTemporaryDirectory(std::string_view path, const platform::Environment& environment) noexcept {
  if (isInside(path, default_temporary_directory) || isInside(path, "/dev/shm")) return {};
  // TMP is looked up only when TMPDIR has no value.
  const std::optional<std::string_view> variable = environment.variable("TMPDIR").or_else(
      [&] { return environment.variable("TMP"); });
  std::string_view directory = withoutTrailingSlashes(variable.value_or(default_temporary_directory));
  if (directory.empty()) directory = default_temporary_directory;
  if (isInside(path, directory)) return {};
  if (directory.size() <= max_directory_length) {
    char resolved[PATH_MAX];
    // The plain comparison has failed by now; a directory that cannot be resolved ends in the
    // error below.
    const Result<std::string_view> real = platform::realPath(directory, resolved);
    if (real && isInside(path, *real)) return {};
  }
  return fail(Error::TemporaryFileNotInTempDir);
}

}  // namespace nimbrel::terminal::kitty::graphics
