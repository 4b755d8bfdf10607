/*
 * Makes the history folders, opens the files and appends batches to them, turning failed system
 * calls into errors that carry the errno value. Opening a file also gives its length, which serves
 * as `sizeBefore` for the first append, so that a failed batch can be cut off again. The append
 * returns no length, so the caller has to add up the size itself from batch to batch.
 */
#include "terminal/history/TerminalHistoryFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace vorlix {

namespace {

constexpr mode_t folder_mode = 0700;
constexpr mode_t file_mode = 0600;

AppError filesError(int error, const std::string& what) {
  return AppError{.domain = "TerminalHistory", .code = error, .message = what + errorText(error), .underlying = nullptr};
}

}  // namespace

Expected<void> makeHistoryFolder(const std::filesystem::path& folder) {
  std::filesystem::path made;
  for (const std::filesystem::path& part : folder) {
    made /= part;
    // An existing folder is accepted and keeps its mode. EEXIST also comes back for a plain file,
    // so the stat after the loop checks that the path ends in a folder.
    if (::mkdir(made.c_str(), folder_mode) == 0 || errno == EEXIST) continue;
    return std::unexpected(filesError(errno, made.string() + ": "));
  }
  struct stat status {};
  if (::stat(folder.c_str(), &status) != 0) return std::unexpected(filesError(errno, folder.string() + ": "));
  if (!S_ISDIR(status.st_mode)) return std::unexpected(filesError(ENOTDIR, folder.string() + ": "));
  return {};
}

std::optional<std::int64_t> historyFileSize(const std::filesystem::path& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  return static_cast<std::int64_t>(status.st_size);
}

Expected<OpenHistoryFile> openHistoryFile(const std::filesystem::path& path) {
  // O_APPEND sends each write to the file's current end, so after a cut the next batch goes on
  // there without a seek. The mode applies only when the file is created.
  FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, file_mode));
  if (!fd.valid()) return std::unexpected(filesError(errno, path.string() + ": "));
  struct stat status {};
  if (::fstat(fd.get(), &status) != 0) return std::unexpected(filesError(errno, path.string() + ": "));
  return OpenHistoryFile{std::move(fd), static_cast<std::int64_t>(status.st_size)};
}

Expected<void> appendHistoryBatch(int fd, std::string_view bytes, std::int64_t sizeBefore,
                                  const HistoryWriteCall& write) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    // Interrupted before a byte was written, so the same bytes are tried again.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // Read before ftruncate, which may change errno. A write of 0 bytes sets no errno and is
      // reported as a full disk; repeating it could loop without end.
      const int error = written < 0 ? errno : ENOSPC;
      // What a partial write left goes again; past that nothing can be done.
      [[maybe_unused]] const int cut = ::ftruncate(fd, static_cast<off_t>(sizeBefore));
      return std::unexpected(filesError(error, ""));
    }
    // If 30 of 50 bytes land on a 100-byte file, the next turn writes the other 20; should that
    // fail, the cut goes back to 100 and the 30 go as well.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return {};
}

}  // namespace vorlix
