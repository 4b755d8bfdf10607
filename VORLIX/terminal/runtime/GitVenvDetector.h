#pragma once

// The git branch of a folder as a pane shows it: the branch's last path
// component, "@" and seven characters of the commit when HEAD is detached,
// or nothing outside a repository. Each HEAD file's reading is cached under
// its path and used while the file's modification time stays the same, so
// that a lookup with nothing changed costs a few file-system calls. One
// lookup runs at a time; any thread may ask.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vorlix {

class GitVenvDetector {
 public:
  // HEAD files remembered; the first stored goes first.
  static constexpr std::size_t cacheLimit = 256;
  // The folder itself and its ancestors searched for ".git".
  static constexpr int searchDepth = 32;

  // The one detector of the application.
  static GitVenvDetector& shared();

  std::optional<std::string> branch(std::optional<std::string_view> directory);

  // The HEAD file of the repository holding `directory`: of a ".git"
  // folder, or of the folder a ".git" file's "gitdir:" line names.
  static std::optional<std::filesystem::path> headFile(const std::filesystem::path& directory);
  // The label a HEAD file gives.
  static std::optional<std::string> readBranch(const std::filesystem::path& headFile);

 private:
  struct ModificationTime {
    std::int64_t seconds = INT64_MIN;  // the distant past: unreadable
    std::int64_t nanoseconds = 0;

    friend bool operator==(const ModificationTime&, const ModificationTime&) = default;
  };
  struct CacheEntry {
    ModificationTime mtime;
    std::optional<std::string> branch;
  };

  void remember(CacheEntry entry, const std::string& path);

  std::mutex mutex_;
  std::unordered_map<std::string, CacheEntry> cache_;
  std::deque<std::string> cacheOrder_;
};

}  // namespace vorlix
