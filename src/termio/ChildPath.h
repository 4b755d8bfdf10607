#pragma once

// Paths made for a child process. Each is built in a buffer of 1024 bytes,
// so that a path too long for the child's limits fails where it is made.

#include <array>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "base/Error.h"

namespace nimbrel::termio {

// XDG_DATA_DIRS when it is not set, as the XDG base directory rules read it.
inline constexpr std::string_view default_data_dirs = "/usr/local/share:/usr/share";

class ChildPath {
 public:
  static constexpr std::size_t capacity = 1024;

  // The pieces one after another. NoSpaceLeft when they pass the capacity.
  [[nodiscard]] Result<std::string_view> build(std::initializer_list<std::string_view> pieces) noexcept;

 private:
  std::array<char, capacity> bytes_;
};

// The folder holding `path`: trailing "/" are ignored, and the text before
// the last "/" left is the folder ("/" when that "/" is the first byte).
// Nothing for a path without a "/", or of "/" alone.
std::optional<std::string_view> parentDir(std::string_view path) noexcept;

}  // namespace nimbrel::termio
