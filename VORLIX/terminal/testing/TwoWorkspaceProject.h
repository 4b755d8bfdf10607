#pragma once

// A project directory of one project with two workspaces, the first
// active, that records each switch it is asked for and makes it. Neither
// workspace has a folder, so switching checks no git status.

#include <utility>
#include <vector>

#include "terminal/windows/ProjectDirectory.h"

namespace vorlix::testing {

class TwoWorkspaceProject final : public ProjectDirectory {
 public:
  TwoWorkspaceProject() {
    held.workspaces = std::vector<ProjectWorkspace>{{.id = main, .name = "main", .folderPath = {}, .isPrimary = true},
                                                    {.id = feature, .name = "feature", .folderPath = {}}};
    held.activeWorkspaceId = main;
  }

  std::optional<UUID> currentProjectId() const override { return held.id; }
  std::optional<TerminalProject> currentProject() const override { return held; }
  std::optional<TerminalProject> project(const UUID& id) const override {
    return id == held.id ? std::optional(held) : std::nullopt;
  }
  std::vector<TerminalProject> projects() const override { return {held}; }
  bool switchWorkspace(const UUID& projectId, const UUID& workspaceId) override {
    switched.emplace_back(projectId, workspaceId);
    if (projectId != held.id) return false;
    held.activeWorkspaceId = workspaceId;
    return true;
  }

  const UUID main;
  const UUID feature;
  TerminalProject held{.id = UUID(), .name = "App"};
  std::vector<std::pair<UUID, UUID>> switched;
};

}  // namespace vorlix::testing
