/*
 * Chooses a project's package manager by probing its folder for known lock files, where the first
 * match wins and npm is the fallback.
 */
#include "projects/JSPackageManager.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "base/HomeRelativePath.h"

namespace vorlix {
namespace {

// In the order they are looked for.
constexpr std::array<std::pair<std::string_view, JSPackageManager>, 4> lock_files{{
    {"pnpm-lock.yaml", JSPackageManager::pnpm},
    {"yarn.lock", JSPackageManager::yarn},
    {"bun.lockb", JSPackageManager::bun},
    {"bun.lock", JSPackageManager::bun},
}};

}  // namespace

JSPackageManager detectPackageManager(const std::optional<std::string>& path, const Environment& environment) {
  if (!path || path->empty()) return JSPackageManager::npm;
  const std::filesystem::path folder = expandingTilde(*path, environment);
  // With both "pnpm-lock.yaml" and "yarn.lock" present the answer is pnpm, because its entry comes
  // first.
  for (const auto& [name, manager] : lock_files) {
    // With an error code, exists does not throw: a folder that cannot be read counts as having no
    // match.
    std::error_code error;
    if (std::filesystem::exists(folder / name, error)) return manager;
  }
  return JSPackageManager::npm;
}

}  // namespace vorlix
