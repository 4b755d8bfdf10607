#pragma once

// How agent tools write a file: the bytes go to a fresh file beside the
// target, reach the disk and are renamed over it, so a reader sees the old
// file or the whole new one; and nothing is written through a symbolic link
// at the target or at its folder, so a link planted after the sandbox's
// check cannot redirect the write. The folder is held open from its check to
// the rename, so swapping it for a link meanwhile redirects nothing either.
// The folder itself is not synced.

#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vorlix::AgentSafeWrite {

class Error {
 public:
  enum class Kind { openFailed, writeFailed, closeFailed, renameFailed, destinationIsSymlink, parentIsSymlink };

  Error(Kind kind, int errno_value = 0) : kind_(kind), errno_(errno_value) {}

  Kind kind() const { return kind_; }
  // The errno of the failed call; 0 for the two refusals.
  int errnoValue() const { return errno_; }
  // What the user is told, "open(2) failed: No such file or directory (errno 2)".
  std::string description() const;

  friend bool operator==(const Error&, const Error&) = default;

 private:
  Kind kind_;
  int errno_;
};

// strerror's text of the value, then " (errno N)".
std::string errnoText(int value);

// Every byte to `fd`, continuing after partial writes and interruptions.
[[nodiscard]] std::expected<void, Error> writeAll(std::string_view bytes, int fd);

// Replaces `destination` with `bytes`. A regular file's permission bits,
// set-id and sticky bits included, pass to the new file; a new file gets
// 0666 less the umask; one replacing anything else 0600. On any failure the
// destination is untouched and no temporary file (".vorlix.tmp." and a
// UUID) is left.
[[nodiscard]] std::expected<void, Error> writeAtomically(std::string_view bytes,
                                                         const std::filesystem::path& destination);
// The same, calling `beforeRecheck` once the new file is closed and before
// the destination is looked at again: tests swap the destination there.
[[nodiscard]] std::expected<void, Error> writeAtomically(std::string_view bytes,
                                                         const std::filesystem::path& destination,
                                                         const std::function<void()>& beforeRecheck);

// The canonical form of a path that may not exist yet: the real path of its
// nearest existing ancestor followed by the missing names as written.
// Nothing when that ancestor cannot be resolved (a dangling link among it).
std::optional<std::string> nearestExistingAncestor(const std::filesystem::path& path);

}  // namespace vorlix::AgentSafeWrite
