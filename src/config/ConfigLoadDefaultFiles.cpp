// Reading the configuration files that are read without being named: an
// older and a preferred name in the XDG configuration folder and in the
// application-support folder.

#include <array>
#include <climits>

#include "config/Config.h"
#include "config/ConfigFile.h"
#include "config/DefaultFilePath.h"
#include "config/TemplateFile.h"
#include "platform/Directory.h"
#include "platform/log/Log.h"

namespace nimbrel::config {

namespace {

// A default file will do when it would be read.
bool opensAsConfigFile(const char* path) noexcept { return file::open(path).has_value(); }

// Includes name files by their real paths; a default file is remembered the
// same way, so that including it again is seen as a cycle.
Result<void> rememberRead(Config& config, std::string_view path) {
  std::array<char, PATH_MAX> buffer;
  const Result<std::string_view> real = platform::realPath(path, buffer);
  return config._read_default_files.append(config.arena(), TRY(copyText(config.arena(), real ? *real : path)));
}

// Whether the default file exists: read, or there and failing to be.
Result<bool> loadDefaultFile(Config& config, std::string_view path, const platform::Environment& environment) {
  switch (config.loadOptionalFile(path, environment)) {
    case Config::OptionalFile::loaded:
      TRY(rememberRead(config, path));
      return true;
    case Config::OptionalFile::failed:
      return true;
    case Config::OptionalFile::not_found:
      return false;
  }
  return false;
}

// Both names of one folder were read, the first one first.
void warnBothExist(std::string_view first, std::string_view second) {
  log(Level::warning, "config", "both config files `{}` and `{}` exist.", first, second);
  log(Level::warning, "config", "loading them both in that order");
}

// Loads the two files of a folder; whether either exists.
Result<bool> loadPair(Config& config, std::string_view older, std::string_view preferred,
                      const platform::Environment& environment) {
  const bool older_exists = TRY(loadDefaultFile(config, older, environment));
  const bool preferred_exists = TRY(loadDefaultFile(config, preferred, environment));
  if (older_exists && preferred_exists) warnBothExist(older, preferred);
  return older_exists || preferred_exists;
}

}  // namespace

Result<void> Config::loadDefaultFiles(const platform::Environment& environment) noexcept {
  Allocator& scratch = heapAllocator();
  const platform::AllocatedPath xdg_older =
      TRY(defaultFilePath(scratch, environment, DefaultFileDir::xdg, DefaultFileName::older));
  const platform::AllocatedPath xdg_preferred =
      TRY(defaultFilePath(scratch, environment, DefaultFileDir::xdg, DefaultFileName::preferred));
  const bool xdg_exists = TRY(loadPair(*this, xdg_older.view(), xdg_preferred.view(), environment));

  const platform::AllocatedPath app_older =
      TRY(defaultFilePath(scratch, environment, DefaultFileDir::app_support, DefaultFileName::older));
  const platform::AllocatedPath app_preferred =
      TRY(preferredFileIn(scratch, environment, DefaultFileDir::app_support, opensAsConfigFile));
  // The older name is the one to use when no preferred file will do.
  const bool app_exists = app_preferred.view() == app_older.view()
                              ? TRY(loadDefaultFile(*this, app_older.view(), environment))
                              : TRY(loadPair(*this, app_older.view(), app_preferred.view(), environment));

  if (!xdg_exists && !app_exists) file::writeTemplate(app_preferred.view());
  return {};
}

}  // namespace nimbrel::config
