// Reading one configuration file into a record.

#include "config/Args.h"
#include "config/Config.h"
#include "config/ConfigFile.h"
#include "config/LineIterator.h"
#include "platform/log/Log.h"

namespace nimbrel::config {

// A path that is not a file counts as success with nothing applied, and only the warning tells.
// Other failures to open go back to the caller unlogged.
Result<void> Config::loadFile(std::string_view path, const platform::Environment& environment) noexcept {
  Result<platform::File> file = file::open(path);
  if (!file) {
    if (file.error() != Error::NotAFile) return fail(file.error());
    log(Level::warning, "config", "config-file {}: not reading because it is not a file", path);
    return {};
  }
  return loadReader(*file, path, environment);
}

// An outcome of failed does not mean an untouched record: lines applied before the error stay.
Config::OptionalFile Config::loadOptionalFile(std::string_view path,
                                              const platform::Environment& environment) noexcept {
  const Result<void> loaded = loadFile(path, environment);
  if (loaded) return OptionalFile::loaded;
  if (loaded.error() == Error::FileNotFound) return OptionalFile::not_found;
  log(Level::warning, defaultScope, "error reading optional config file, not loading err={} path={}", loaded.error(),
      path);
  return OptionalFile::failed;
}

Result<void> Config::loadReader(platform::File& file, std::string_view path,
                                const platform::Environment& environment) noexcept {
  log(Level::info, defaultScope, "reading configuration file path={}", path);
  cli::args::LineIterator lines(*this, file, path);
  if (lines.skipByteOrderMark()) log(Level::info, "config", "skipping UTF-8 byte order mark");
  TRY(cli::args::parse(*this, lines));
  // The iterator holds a result of its own, apart from parse's, to be asked for once the lines are
  // through.
  TRY(lines.result());
  // Comes last, when the file's relative paths are in the record: "s.glsl" from "/x/sub/a.conf"
  // becomes "/x/sub/s.glsl".
  return expandPaths(file::directoryOf(path), environment);
}

}  // namespace nimbrel::config
