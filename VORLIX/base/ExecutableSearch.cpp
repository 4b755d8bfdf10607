/*
 * Finds a program by name: the PATH text is split into folders, and the first folder holding an
 * executable regular file of that name wins.
 */
#include "base/ExecutableSearch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace vorlix {
namespace {

constexpr std::string_view default_path = "/usr/local/bin:/usr/bin:/bin";

// A folder can be searched, but is no program.
bool isExecutableFile(const std::filesystem::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::optional<std::filesystem::path> executableOnPath(std::string_view name, const Environment& environment) {
  // The default applies only when PATH is unset; an empty PATH gives no folders and so no result.
  return executableInFolders(name, searchPathFolders(environment.variable("PATH").value_or(default_path)));
}

std::vector<std::filesystem::path> searchPathFolders(std::string_view path) {
  std::vector<std::filesystem::path> folders;
  for (std::size_t start = 0; start <= path.size();) {
    // Taking the minimum turns a missing colon into the end of the text. In /a::/b the empty part
    // between the colons is skipped.
    const std::size_t end = std::min(path.find(':', start), path.size());
    if (end > start) folders.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return folders;
}

std::optional<std::filesystem::path> executableInFolders(std::string_view name,
                                                         std::span<const std::filesystem::path> folders) {
  // A leading slash would make folder / name discard the folder.
  if (name.empty() || name.find('/') != std::string_view::npos) return std::nullopt;
  for (const std::filesystem::path& folder : folders) {
    std::filesystem::path candidate = folder / name;
    if (isExecutableFile(candidate)) return candidate;
  }
  return std::nullopt;
}

}  // namespace vorlix
