/*
 * Supplies the icon cache's default services: a file's modification time read without throwing,
 * and a clock in seconds.
 */
#include "projects/ProjectIconCache.h"

#include <system_error>

namespace vorlix {

std::optional<IconFileTime> iconFileModificationTime(const std::string& path) {
  std::error_code error;
  // A folder has a modification time too, but counts as none here.
  if (std::filesystem::is_directory(path, error)) return std::nullopt;
  const IconFileTime time = std::filesystem::last_write_time(path, error);
  if (error) return std::nullopt;
  return time;
}

double iconMediaClock() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace vorlix
