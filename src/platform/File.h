#pragma once

// A file opened for reading, read through the caller's buffer, or opened for
// update so that it can be locked.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <expected>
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

// Whether opening may follow a symbolic link in the last component.
enum class FinalLink : std::uint8_t { follow, refuse };

// Whether opening for update makes a missing file.
enum class Creation : std::uint8_t { existing, create };

class File {
 public:
  // Opens without waiting for a writer, so that a named pipe or a device
  // cannot stall the caller. FileNotFound, AccessDenied, NameTooLong, ...;
  // SymLinkLoop when `final_link` refuses the link the path ends in;
  // OutOfMemory.
  [[nodiscard]] static Result<File> openForReading(std::string_view path,
                                                   FinalLink final_link = FinalLink::follow) noexcept;

  // Opens for reading and writing; with `create` a missing file is made,
  // readable and writable by its owner alone. FileNotFound, AccessDenied,
  // NameTooLong, ...; OutOfMemory.
  [[nodiscard]] static Result<File> openForUpdate(std::string_view path, Creation creation) noexcept;

  // The POSIX shared memory object `name`, opened for reading without
  // creating it and, like a file, without waiting. On failure the errno
  // value, whose symbolic name is what callers report.
  [[nodiscard]] static std::expected<File, int> openSharedMemory(std::string_view name) noexcept;
  // Removes the object's name. The errors of unlinking, by our names.
  [[nodiscard]] static Result<void> unlinkSharedMemory(std::string_view name) noexcept;

  File(File&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}
  File& operator=(File&&) = delete;
  ~File();

  struct Status {
    FileKind kind;
    std::uint64_t size;
    uid_t owner;
    // Together they name the file, whatever its path.
    dev_t device;
    ino_t inode;
  };
  [[nodiscard]] Result<Status> status() const noexcept;

  // Up to `buffer.size()` bytes; 0 at the end. ReadFailed, or WouldBlock
  // for a pipe without data.
  [[nodiscard]] Result<std::size_t> read(std::span<char> buffer) noexcept;

  // Moves the read position to `offset` from the start; past the end is
  // allowed, and reading there yields nothing. Unexpected on failure.
  [[nodiscard]] Result<void> seek(std::uint64_t offset) noexcept;

  // The absolute path the system keeps for the open file, placed in
  // `buffer`: where the file really is, whatever links led to it.
  // NameTooLong when it does not fit.
  [[nodiscard]] Result<std::string_view> path(std::span<char> buffer) const noexcept;

  // Whether `path`, its links followed, names this very file now; false
  // when it names another file or none. The errors of looking it up.
  [[nodiscard]] Result<bool> isAt(std::string_view path) const noexcept;

  // Takes an exclusive lock on the file without waiting; false when another
  // open of it holds a lock. The lock lasts until unlock or close. The
  // errors of locking.
  [[nodiscard]] Result<bool> tryLockExclusive() noexcept;
  void unlock() noexcept;

  // Removes the name `path` (absolute) from its directory, but only while
  // that name still refers to this very file: a file put there in its place
  // stays. FileNotFound when the name now refers to another file or to none;
  // the errors of looking up the directory and of unlinking.
  [[nodiscard]] Result<void> removeName(std::string_view path) const noexcept;

 private:
  explicit File(int descriptor) noexcept : descriptor_(descriptor) {}

  int descriptor_;
};

}  // namespace nimbrel::platform
