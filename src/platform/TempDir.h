#pragma once

// A fresh directory of random name inside the temporary folder, holding
// files the user is handed by path. It stays on disk unless removed.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

#include "base/Error.h"
#include "platform/Environment.h"

namespace nimbrel::platform {

// Paths here fit 1023 bytes and a terminating NUL.
inline constexpr std::size_t path_buffer_size = 1024;

// The temporary folder: TMPDIR, else TMP, else /tmp, without trailing
// slashes (a lone "/" stays). NameTooLong when it is still 1024 bytes or
// longer.
[[nodiscard]] Result<std::string_view> tempBaseDirectory(const Environment& environment) noexcept;

// The absolute path the system keeps for the open file `descriptor`,
// NUL-terminated in `buffer`. NameTooLong when it takes the whole buffer or
// more; Unexpected when it cannot be read.
[[nodiscard]] Result<std::string_view> openFilePath(int descriptor,
                                                    std::span<char, path_buffer_size> buffer) noexcept;

// 16 bytes as 22 characters of unpadded base64url.
std::array<char, 22> randomDirectoryName(std::span<const std::uint8_t, 16> bytes) noexcept;

class TempDir {
 public:
  // Makes a directory of 22 random characters, mode 0755, in the temporary
  // folder, drawing new characters while the name is taken. NameTooLong,
  // and the errors of opening the folder and of making and opening the
  // directory.
  [[nodiscard]] static Result<TempDir> create(const Environment& environment) noexcept;

  TempDir(TempDir&& other) noexcept
      : descriptor_(std::exchange(other.descriptor_, -1)),
        base_(std::exchange(other.base_, -1)),
        name_(other.name_) {}
  TempDir& operator=(TempDir&&) = delete;
  // Closes the handles; the directory stays.
  ~TempDir();

  // Creates or empties `name` in the directory for writing only, mode 0600,
  // closed on exec: its descriptor, which the caller closes. The errors of
  // opening it.
  [[nodiscard]] Result<int> createFile(const char* name) const noexcept;

  // Removes the directory with everything in it, depth first, and closes
  // the handles; a failure is logged.
  void remove() noexcept;

  int descriptor() const noexcept { return descriptor_; }
  std::string_view name() const noexcept { return {name_.data(), name_.size() - 1}; }

 private:
  TempDir(int descriptor, int base, std::array<char, 23> name) noexcept
      : descriptor_(descriptor), base_(base), name_(name) {}

  int descriptor_;
  int base_;
  std::array<char, 23> name_;  // NUL-terminated
};

}  // namespace nimbrel::platform
