/*
 * Rewrites a folder path as text alone, so a link or a missing folder is neither followed nor
 * noticed.
 */
#include "terminal/windows/PortProjectAttribution.h"

#include <filesystem>

#include "base/UserFolders.h"

namespace vorlix::PortProjectAttribution {

std::optional<std::string> normalizePath(std::string_view path, const Environment& environment) {
  std::string expanded(path);
  // "~bob/x" matches neither form and is refused below as relative.
  if (path == "~" || path.starts_with("~/")) {
    const std::optional<std::filesystem::path> home = homeFolder(environment);
    if (!home) return std::nullopt;
    expanded = home->string() + std::string(path.substr(1));
  }
  if (!expanded.starts_with('/')) return std::nullopt;
  // "/a/b/../" becomes "/a/" here and "/a" after the loop.
  std::string normal = std::filesystem::path(expanded).lexically_normal().string();
  while (normal.size() > 1 && normal.ends_with('/')) normal.pop_back();
  return normal;
}

}  // namespace vorlix::PortProjectAttribution
