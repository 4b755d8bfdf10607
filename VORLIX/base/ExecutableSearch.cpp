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
  if (name.empty() || name.find('/') != std::string_view::npos) return std::nullopt;
  const std::string_view folders = environment.variable("PATH").value_or(default_path);
  for (std::size_t start = 0; start <= folders.size();) {
    const std::size_t end = std::min(folders.find(':', start), folders.size());
    // An empty entry is the working folder, which a program found by name should not come from.
    if (end > start) {
      std::filesystem::path candidate = std::filesystem::path(folders.substr(start, end - start)) / name;
      if (isExecutableFile(candidate)) return candidate;
    }
    start = end + 1;
  }
  return std::nullopt;
}

}  // namespace vorlix
