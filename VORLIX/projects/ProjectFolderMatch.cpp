/*
 * Standardises the asked path once, then walks the projects in list order and returns the id of
 * the first whose standardised folder is equal.
 */
#include "projects/ProjectFolderMatch.h"

#include "terminal/sidebar/RecentFolder.h"

namespace vorlix::ProjectFolderMatch {

std::optional<UUID> projectId(std::string_view text, const std::vector<ProjectFolder>& folders,
                              const Environment& environment) {
  if (!text.starts_with('/') && !text.starts_with('~')) return std::nullopt;
  const std::string wanted = standardizedFolderPath(text, environment);
  for (const auto& [id, folder] : folders) {
    // An absent folder must be ruled out first, as the later tests dereference it.
    if (folder && !folder->empty() && standardizedFolderPath(*folder, environment) == wanted) return id;
  }
  return std::nullopt;
}

}  // namespace vorlix::ProjectFolderMatch
