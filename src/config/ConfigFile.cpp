#include "config/ConfigFile.h"

#include "Log.h"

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

}  // namespace nimbrel::config::file
