#pragma once

// The history files on disk, through plain POSIX calls: the data is the
// user's alone (terminal output can hold secrets), so folders are made
// 0700 and files 0600, and a batch either lands whole or not at all.

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

#include "base/AppError.h"
#include "base/FileDescriptor.h"

namespace vorlix {

// The folder with any missing parents, each made 0700.
Expected<void> makeHistoryFolder(const std::filesystem::path& folder);

// The size of the file at `path`; nothing when it cannot be read.
std::optional<std::int64_t> historyFileSize(const std::filesystem::path& path);

struct OpenHistoryFile {
  FileDescriptor fd;
  // Its length: where appending goes on.
  std::int64_t size = 0;
};

// The file opened for appending, made 0600 when missing.
Expected<OpenHistoryFile> openHistoryFile(const std::filesystem::path& path);

// write(2), replaceable to make a write fail.
using HistoryWriteCall = std::function<ssize_t(int fd, const void* bytes, std::size_t count)>;

// All of `bytes` at the end of the file, in one write repeated only for a
// partial count. When it fails the file is cut back to `sizeBefore`, so it
// never ends in a torn line.
Expected<void> appendHistoryBatch(int fd, std::string_view bytes, std::int64_t sizeBefore,
                                  const HistoryWriteCall& write);

}  // namespace vorlix
