/*
 * Swaps a leading tilde for the environment's home folder, leaving the path alone when no home is
 * found.
 */
#include "base/HomeRelativePath.h"

#include <optional>

#include "base/UserFolders.h"

namespace vorlix {

std::filesystem::path expandingTilde(std::string_view path, const Environment& environment) {
  if (path != "~" && !path.starts_with("~/")) return std::filesystem::path(path);
  const std::optional<std::filesystem::path> home = homeFolder(environment);
  if (!home) return std::filesystem::path(path);
  // Both "~" and "~/" give the home itself; "~/a/b" appends "a/b".
  return path.size() <= 2 ? *home : *home / path.substr(2);
}

}  // namespace vorlix
