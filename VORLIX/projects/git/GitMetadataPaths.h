#pragma once

// Where a folder's repository keeps its git metadata, and which changes
// below that directory can change the repository's git state.

#include <optional>
#include <string>
#include <string_view>

namespace vorlix {

// The canonical common git directory of the repository the folder lives in:
// the nearest ".git" folder, or the one a ".git" file's "gitdir:" line names,
// followed to the directory its "commondir" file names, so that every linked
// worktree of a repository gives the same directory. Nothing outside a
// repository or for an unreadable ".git" file.
std::optional<std::string> gitMetadataDirectory(std::string_view folder);

// Whether a change at `relative` (a path below a metadata directory, empty
// for the directory itself) counts: lock files, object storage and reflogs
// do not, also those of a linked worktree below "worktrees/<name>/".
bool isGitStateChange(std::string_view relative);

}  // namespace vorlix
