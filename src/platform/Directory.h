#pragma once

// An open directory, and the real paths of the files named inside it.

#include <span>
#include <string_view>
#include <utility>

#include "base/Error.h"

namespace nimbrel::platform {

class Directory {
 public:
  // An empty path is the current directory. The errors of opening it
  // (FileNotFound, NotDir, AccessDenied, NameTooLong, ...).
  [[nodiscard]] static Result<Directory> open(std::string_view path) noexcept;

  Directory(Directory&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}
  Directory& operator=(Directory&&) = delete;
  ~Directory();

  // The absolute path of the file `name` names relative to this directory,
  // symbolic links resolved, placed in `buffer`. The file is never opened for
  // reading, so a named pipe does not block. FileNotFound when it does not
  // exist; NameTooLong when a path does not fit; the other errors of looking
  // it up.
  [[nodiscard]] Result<std::string_view> realPath(std::string_view name, std::span<char> buffer) const noexcept;

 private:
  explicit Directory(int descriptor) noexcept : descriptor_(descriptor) {}

  int descriptor_;
};

// The absolute path of the file `path` names, symbolic links resolved; a
// relative path is taken against the working directory. The errors of
// Directory::open and Directory::realPath.
[[nodiscard]] Result<std::string_view> realPath(std::string_view path, std::span<char> buffer) noexcept;

}  // namespace nimbrel::platform
