#include "projects/EnvFileCache.h"

#include <fcntl.h>

#include <system_error>
#include <utility>

#include "base/FileDescriptor.h"
#include "base/Utf8.h"
#include "projects/AgentProjectEnvironment.h"

namespace vorlix {

EnvFileCache& EnvFileCache::shared() {
  static EnvFileCache cache;
  return cache;
}

// The file system is read outside the lock: two threads may parse the same
// file at once, and the later store wins.
std::optional<EnvFileCache::Values> EnvFileCache::values(const std::filesystem::path& path) {
  std::error_code error;
  const std::filesystem::file_time_type mtime = std::filesystem::last_write_time(path, error);
  const bool dated = !error;
  if (dated) {
    const std::scoped_lock held(lock_);
    const auto found = entries_.find(path);
    if (found != entries_.end() && found->second.mtime == mtime) return found->second.values;
  }
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file.valid()) return std::nullopt;
  const std::optional<std::string> text = readAll(file.get());
  if (!text || !isValidUtf8(*text)) return std::nullopt;
  Values parsed = AgentProjectEnvironment::parseDotEnv(*text);
  if (dated) {
    const std::scoped_lock held(lock_);
    entries_.insert_or_assign(path, Entry{mtime, parsed});
  }
  return parsed;
}

}  // namespace vorlix
