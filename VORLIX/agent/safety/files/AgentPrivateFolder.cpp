/*
 * Chooses a folder for this user, creates it, and returns it only once what stands at that name
 * has been checked.
 */
#include "agent/safety/files/AgentPrivateFolder.h"

#include <sys/stat.h>

#include "base/UserFolders.h"
#include "platform/AppDataDirectory.h"

namespace vorlix {
namespace {

// A folder of this user's alone, or none.
bool isPrivateFolder(const std::filesystem::path& folder, uid_t user) {
  struct stat info {};
  // lstat does not follow a link at the final name, so such a link fails the directory test
  // wherever it points.
  if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != user) return false;
  return (info.st_mode & 0777) == 0700 || ::chmod(folder.c_str(), 0700) == 0;
}

}  // namespace

std::optional<std::filesystem::path> agentPrivateFolder(const Environment& environment) {
  const std::optional<std::string_view> runtime = environment.variable("XDG_RUNTIME_DIR");
  // An unset or relative value falls through to the data folder.
  const std::filesystem::path folder = runtime && runtime->starts_with('/')
                                           ? std::filesystem::path(*runtime) / "vorlix"
                                           : appDataDirectory(environment) / "tmp";
  if (!makePrivateFolders(folder) || !isPrivateFolder(folder, environment.user)) return std::nullopt;
  return folder;
}

}  // namespace vorlix
