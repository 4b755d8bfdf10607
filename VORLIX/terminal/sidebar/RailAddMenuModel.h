#pragma once

// The entries of the rail's add menu: new tabs and windows, new projects,
// the project order, the current project's settings and search, the recent
// folders and the saved workspaces. An entry appears only when it applies,
// and an action that nothing can run yet is shown disabled.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "base/UUID.h"
#include "terminal/session/TerminalSession.h"
#include "terminal/sidebar/ProjectActionsMenuModel.h"
#include "terminal/sidebar/RecentFolder.h"

namespace vorlix {

struct ProjectPresenters;
class TerminalSidebarViewModel;

struct RailAddMenuActions {
  std::function<void()> newTab = {};
  std::function<void()> newWindow = {};
  std::function<void()> newProject = {};
  std::function<void()> linkGitHub = {};
  std::function<void()> projectOrder = {};
  std::function<void(const UUID&)> projectSettings = {};
  std::function<void()> findInProject = {};
  std::function<void(const UUID&)> openRecentFolder = {};
  std::function<void()> clearRecentFolders = {};
  std::function<void()> saveWorkspace = {};
  std::function<void(const UUID&)> openWorkspace = {};
  std::function<void(const UUID&)> deleteWorkspace = {};

  // What the menu of `model`'s window runs; each action finds the model gone
  // once it is released.
  static RailAddMenuActions forSidebar(std::weak_ptr<TerminalSidebarViewModel> model, ProjectPresenters& presenters);
};

struct RailAddMenuModel {
  std::optional<UUID> currentProjectId = {};
  std::vector<RecentFolder> recentFolders = {};
  std::vector<TerminalSession> savedSessions = {};
  RailAddMenuActions actions = {};

  // The menu of the sidebar as it stands now.
  static RailAddMenuModel forSidebar(const std::shared_ptr<TerminalSidebarViewModel>& model,
                                     ProjectPresenters& presenters);

  std::vector<ProjectMenuEntry> entries() const;
};

}  // namespace vorlix
