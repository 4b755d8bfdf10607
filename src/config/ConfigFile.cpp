/*
 * Opening comes first and the checks use the opened handle, so kind and size belong to the very
 * file that is returned; the directory is cut from the path's text without touching the disk.
 */
#include "config/ConfigFile.h"

#include "platform/log/Log.h"

namespace nimbrel::config::file {

Result<platform::File> open(std::string_view path) noexcept {
  Result<platform::File> file = platform::File::openForReading(path);
  if (!file) {
    if (file.error() == Error::FileNotFound) return fail(Error::FileNotFound);
    log(Level::warning, "config", "unexpected file open error path={} err={}", path, file.error());
    return fail(Error::FileOpenFailed);
  }
  const Result<platform::File::Status> status = file->status();
  if (!status) {
    log(Level::warning, "config", "error getting file stat path={} err={}", path, status.error());
    return fail(Error::FileOpenFailed);
  }
  if (status->kind != platform::FileKind::file) return fail(Error::NotAFile);
  if (status->size == 0) return fail(Error::FileIsEmpty);
  return file;
}

std::string_view directoryOf(std::string_view path) noexcept {
  const std::size_t end = path.find_last_not_of('/');
  if (end == std::string_view::npos) return path.empty() ? path : "/";
  // For "/home/u/theme/" the last other character is at 12 and the slash before it at 7, which
  // leaves "/home/u".
  const std::size_t slash = path.rfind('/', end);
  if (slash == std::string_view::npos) return {};
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace nimbrel::config::file
