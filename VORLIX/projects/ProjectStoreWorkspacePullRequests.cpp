// A worktree's pull request, and the environment files new worktrees of a
// project copy.

#include "base/TrimmedText.h"
#include "projects/ProjectStore.h"

namespace vorlix {

// A nullopt argument leaves its field as it was, so a state can be updated alone. It follows that
// this method cannot erase a value; clearWorkspacePullRequest does that.
void ProjectStore::setWorkspacePullRequest(const UUID& projectId, const UUID& workspaceId, std::optional<int> number,
                                           std::optional<std::string> url, std::optional<std::string> state) {
  editWorkspace(projectId, workspaceId, [&](ProjectWorkspace& workspace) {
    if (number) workspace.prNumber = number;
    if (url) workspace.prURL = std::move(url);
    if (state) workspace.prState = std::move(state);
  });
}

void ProjectStore::clearWorkspacePullRequest(const UUID& projectId, const UUID& workspaceId) {
  editWorkspace(projectId, workspaceId, [](ProjectWorkspace& workspace) {
    workspace.prNumber.reset();
    workspace.prURL.reset();
    workspace.prState.reset();
  });
}

// No list is passed on as nullopt. In a given list the entries are trimmed and blank ones dropped,
// while order and duplicates stay: {" .env ", "", ".env"} becomes {".env", ".env"}.
void ProjectStore::applyWorkspaceEnvCopyGlobs(const UUID& projectId,
                                              const std::optional<std::vector<std::string>>& globs) {
  if (!globs) {
    setWorkspaceEnvCopyGlobs(projectId, std::nullopt);
    return;
  }
  std::vector<std::string> cleaned;
  for (const std::string& glob : *globs) {
    const std::string_view trimmed = trimmingBlanks(glob);
    // `trimmed` only views `glob`, so emplace_back makes the string that outlives the loop.
    if (!trimmed.empty()) cleaned.emplace_back(trimmed);
  }
  setWorkspaceEnvCopyGlobs(projectId, std::move(cleaned));
}

}  // namespace vorlix
