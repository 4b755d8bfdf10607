// The file and temporary-file media. The path is resolved, checked, opened
// without following a last link and without waiting (a named pipe would
// block a plain open), and checked again where the open file really is, so
// a link swapped in after the first check changes nothing. Only a regular
// file is read.

#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>

#include "platform/Directory.h"
#include "platform/File.h"
#include "platform/log/Log.h"
#include "terminal/kitty/Media.h"

namespace nimbrel::terminal::kitty::graphics {

namespace {

constexpr Scope file_scope = "kitty_gfx";
constexpr std::size_t max_path_length = 1023;
// A temporary file must say what it is for in its own name.
constexpr std::string_view temporary_file_marker = "tty-graphics-protocol";

Error refuse(fmt::string_view message, Error error) {
  log(Level::warning, file_scope, "{}{}", message, error);
  return Error::InvalidData;
}

// Places program output must never make the terminal read.
bool isSystemPath(std::string_view path) {
  return path.starts_with("/proc/") || path.starts_with("/sys/") ||
         (path.starts_with("/dev/") && !path.starts_with("/dev/shm/"));
}

std::string_view fileName(std::string_view path) { return path.substr(path.rfind('/') + 1); }

// The checks of a resolved path: not a system path; for a temporary file,
// inside a temporary directory and named for the protocol.
Result<void> checkPath(std::string_view path, bool temporary, const platform::Environment& environment) {
  if (isSystemPath(path)) return fail(Error::InvalidData);
  if (!temporary) return {};
  TRY(checkTemporaryDirectory(path, environment));
  if (fileName(path).find(temporary_file_marker) == std::string_view::npos)
    return fail(Error::TemporaryFileNotNamedCorrectly);
  return {};
}

// Reads from the current position: `size` bytes, or all when it is 0, and
// never more than `limit`. StreamTooLong when the file goes on past the
// limit while more was asked for.
Result<void> readInto(ByteBuffer& buffer, platform::File& file, std::uint32_t size, std::size_t limit) {
  const std::size_t wanted = size == 0 ? SIZE_MAX : size;
  std::size_t read = 0;
  while (read < wanted) {
    if (buffer.size() >= limit) {
      std::array<char, 1> probe;
      if (TRY(file.read(probe)) != 0) return fail(Error::StreamTooLong);
      break;
    }
    if (buffer.spare().empty()) TRY(buffer.reserve(std::min<std::size_t>(4096, limit - buffer.size()), limit));
    const std::span<std::uint8_t> spare = buffer.spare();
    const std::size_t room = std::min({spare.size(), wanted - read, limit - buffer.size()});
    const std::size_t count = TRY(file.read({reinterpret_cast<char*>(spare.data()), room}));
    if (count == 0) break;
    buffer.commit(count);
    read += count;
  }
  return {};
}

// Reads the opened file as its transmission asks, when it is a regular file.
Result<void> readOpenFile(ByteBuffer& buffer, platform::File& file, const platform::File::Status& status,
                          const Transmission& transmission, std::size_t limit) {
  if (status.kind != platform::FileKind::file) {
    log(Level::warning, file_scope, "file is not a regular file kind=.{}", input::enumName(status.kind));
    return fail(Error::InvalidData);
  }
  if (transmission.offset != 0) {
    if (const Result<void> sought = file.seek(transmission.offset); !sought) {
      log(Level::warning, file_scope, "failed to seek to offset {}: {}", transmission.offset, sought.error());
      return fail(Error::InvalidData);
    }
  }
  if (const Result<void> read = readInto(buffer, file, transmission.size, limit); !read) {
    if (read.error() == Error::OutOfMemory) return fail(Error::OutOfMemory);
    return fail(refuse("failed to read temporary file: ", read.error()));
  }
  return {};
}

}  // namespace

Result<void> readFileMedium(ByteBuffer& buffer, std::string_view path, const Transmission& transmission,
                            std::size_t limit, const platform::Environment& environment) noexcept {
  const bool temporary = transmission.medium == Transmission::Medium::temporary_file;
  if (path.size() > max_path_length) return fail(refuse("failed to get absolute path: ", Error::NameTooLong));
  char resolved_text[PATH_MAX];
  const Result<std::string_view> resolved = platform::realPath(path, resolved_text);
  if (!resolved) return fail(refuse("failed to get absolute path: ", resolved.error()));
  TRY(checkPath(*resolved, temporary, environment));

  Result<platform::File> file = platform::File::openForReading(*resolved, platform::FinalLink::refuse);
  if (!file) return fail(refuse("failed to open temporary file: ", file.error()));
  char opened_text[PATH_MAX];
  const Result<std::string_view> opened = file->path(opened_text);
  if (!opened) return fail(refuse("failed to get absolute path: ", opened.error()));
  TRY(checkPath(*opened, temporary, environment));

  const Result<platform::File::Status> status = file->status();
  if (!status) return fail(refuse("failed to stat file: ", status.error()));
  // Only the user's own temporary files are read, and so deleted.
  if (temporary && status->owner != ::geteuid()) return fail(Error::InvalidData);
  const Result<void> read = readOpenFile(buffer, *file, *status, transmission, limit);
  // The client leaves a temporary file to the terminal, so one that passed
  // the checks goes whether it could be read or not; a directory cannot.
  if (temporary) {
    if (const Result<void> removed = file->removeName(*opened); !removed)
      log(Level::warning, file_scope, "failed to delete temporary file: {}", removed.error());
  }
  return read;
}

}  // namespace nimbrel::terminal::kitty::graphics
