#pragma once

// The parsed env files of projects, one entry per path, each valid while
// the file keeps the modification time it was read at; opening many panes
// of a project reads its file once. A file whose time cannot be read is
// read on every call and never cached. Any thread.

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace vorlix {

class EnvFileCache {
 public:
  using Values = std::map<std::string, std::string>;

  static EnvFileCache& shared();

  // The variables of the file at `path` (tilde already expanded); none when
  // it cannot be read as UTF-8 text.
  std::optional<Values> values(const std::filesystem::path& path);

 private:
  struct Entry {
    std::filesystem::file_time_type mtime;
    Values values;
  };

  std::mutex lock_;
  std::map<std::filesystem::path, Entry> entries_;
};

}  // namespace vorlix
