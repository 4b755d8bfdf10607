#pragma once

// The ssh cache file: one line per remembered host, "key|timestamp|value",
// readable and writable by its owner only.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "base/Error.h"

namespace nimbrel::cli::sshCache {

struct Entry {
  std::string_view key;
  std::int64_t timestamp;  // seconds since 1970-01-01 UTC
  std::string_view value;
};

// Seconds since 1970-01-01 UTC by the real-time clock; 0 when it cannot be read.
std::int64_t realTimeSeconds() noexcept;
using Clock = std::int64_t (*)() noexcept;

// Makes the open file's permission bits 0600 unless they are already. The
// errors of reading its status; PermissionDenied, FileNotFound,
// SystemResources, AccessDenied, ReadOnlyFileSystem, InputOutput,
// SymLinkLoop or Unexpected from changing them.
[[nodiscard]] Result<void> fixPermissions(int descriptor) noexcept;

// Replaces the cache file at `path` with the entries, in their order, leaving
// out those more than `age_limit_days` whole days older than `now` says. The
// new file is written in full and flushed to disk under a temporary name in
// the same directory, then renamed over the old one, so that the old file
// stays as it was after any failure and a crash leaves one or the other.
// InvalidData, before anything is written, for a key or value with a line
// break or a key with "|", which would forge entries; InvalidCachePath for a
// path without a directory; NameTooLong; the errors of the file system.
[[nodiscard]] Result<void> save(std::string_view path, std::span<const Entry> entries,
                                std::optional<std::uint32_t> age_limit_days, Clock now = realTimeSeconds) noexcept;

}  // namespace nimbrel::cli::sshCache
