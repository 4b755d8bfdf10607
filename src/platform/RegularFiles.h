#pragma once

// The regular files directly inside a folder, read one by one.

#include <dirent.h>
#include <sys/stat.h>

#include <optional>
#include <string_view>
#include <utility>

#include "base/Error.h"

namespace nimbrel::platform {

class RegularFiles {
 public:
  struct File {
    std::string_view name;  // valid until the next call of next()
    struct stat status;
  };

  // The errors of opening the folder: FileNotFound when it does not exist,
  // NotDir, AccessDenied, ...
  [[nodiscard]] static Result<RegularFiles> open(const char* path) noexcept;

  RegularFiles(RegularFiles&& other) noexcept : directory_(std::exchange(other.directory_, nullptr)) {}
  RegularFiles& operator=(RegularFiles&&) = delete;
  ~RegularFiles();

  // The next entry that is a regular file itself (a symbolic link is not
  // followed), in the folder's order; nothing at the end. The errors of
  // reading the folder and of looking an entry up.
  [[nodiscard]] Result<std::optional<File>> next() noexcept;

 private:
  explicit RegularFiles(DIR* directory) noexcept : directory_(directory) {}

  DIR* directory_;
};

}  // namespace nimbrel::platform
