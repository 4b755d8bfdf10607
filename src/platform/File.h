#pragma once

// A file opened for reading, read through the caller's buffer.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

#include "base/Error.h"
#include "base/NamedEnum.h"

namespace nimbrel::platform {

// What a path names, as its status reports it; a few kinds exist only on
// other systems and are never reported here.
#define NIMBREL_FILE_KINDS(X)                                                                      \
  X(block_device) X(character_device) X(directory) X(named_pipe) X(sym_link) X(file) \
  X(unix_domain_socket) X(whiteout) X(door) X(event_port) X(unknown)
NIMBREL_NAMED_ENUM(FileKind, std::uint8_t, NIMBREL_FILE_KINDS)

class File {
 public:
  // Opens without waiting for a writer, so that a named pipe or a device
  // cannot stall the caller. FileNotFound, AccessDenied, NameTooLong, ...;
  // OutOfMemory.
  [[nodiscard]] static Result<File> openForReading(std::string_view path) noexcept;

  File(File&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}
  File& operator=(File&&) = delete;
  ~File();

  struct Status {
    FileKind kind;
    std::uint64_t size;
  };
  [[nodiscard]] Result<Status> status() const noexcept;

  // Up to `buffer.size()` bytes; 0 at the end. ReadFailed, or WouldBlock
  // for a pipe without data.
  [[nodiscard]] Result<std::size_t> read(std::span<char> buffer) noexcept;

 private:
  explicit File(int descriptor) noexcept : descriptor_(descriptor) {}

  int descriptor_;
};

}  // namespace nimbrel::platform
