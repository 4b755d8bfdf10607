/*
 * Works out the log and crash folders from an environment. The log folder comes from the shared
 * XDG lookup and can be absent, while the crash folder reads the variable itself and always yields
 * a path. Only `logsDirectory` sets out to make its folder.
 */
#include "base/CrashReporter.h"

#include "base/UserFolders.h"

namespace vorlix {

std::optional<std::filesystem::path> appLogDirectory(const Environment& environment) {
  const std::optional<std::filesystem::path> state = xdgFolder(environment, XdgFolder::state);
  if (!state) return std::nullopt;
  return *state / "vorlix" / "logs";
}

namespace CrashReporter {

std::filesystem::path coreCrashDirectory(const Environment& environment, const std::filesystem::path& home) {
  const std::optional<std::string_view> state = environment.variable("XDG_STATE_HOME");
  // A relative value is kept as it stands, so the result then depends on the working directory.
  const std::filesystem::path base = state && !state->empty() ? std::filesystem::path(*state) : home / ".local/state";
  return base / "nimbrel" / "crash";
}

std::optional<std::filesystem::path> logsDirectory(const Environment& environment) {
  std::optional<std::filesystem::path> folder = appLogDirectory(environment);
  if (folder) static_cast<void>(makePrivateFolders(*folder));
  return folder;
}

}  // namespace CrashReporter
}  // namespace vorlix
