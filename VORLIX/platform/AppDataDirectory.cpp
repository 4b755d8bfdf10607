/*
 * Picks the folder in two steps: the private temporary directory is asked for, and possibly made,
 * only when no XDG data folder resolves.
 */
#include "platform/AppDataDirectory.h"

#include "base/UserFolders.h"

namespace vorlix {

std::filesystem::path appDataDirectory(const Environment& environment) {
  if (const auto data = xdgFolder(environment, XdgFolder::data)) return *data / "vorlix";
  return privateTemporaryDirectory(environment) / "vorlix";
}

}  // namespace vorlix
