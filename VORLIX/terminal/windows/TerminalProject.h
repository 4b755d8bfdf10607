#pragma once

// A project: a folder the user works in and all the application remembers
// of it, with its workspaces (the primary checkout and its worktrees).
// Plain values; their JSON form and the store that keeps them are the
// projects module's.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/Date.h"
#include "base/UUID.h"
#include "terminal/windows/ProjectKind.h"
#include "terminal/windows/RunAction.h"

namespace vorlix {

struct ProjectWorkspace {
  UUID id;
  std::string name;
  std::string folderPath;
  std::optional<std::string> branch = {};
  // The project's own checkout, not a worktree.
  bool isPrimary = false;
  Date createdAt = {};
  // The pull request of the workspace's branch.
  std::optional<int> prNumber = {};
  std::optional<std::string> prURL = {};
  std::optional<std::string> prState = {};

  friend bool operator==(const ProjectWorkspace&, const ProjectWorkspace&) = default;
};

struct TerminalProject {
  UUID id;
  std::string name = {};
  // Follows the active workspace's folder while one is active.
  std::optional<std::string> folderPath = {};
  // The image file shown as the project's picture.
  std::optional<std::string> iconPath = {};
  // Hexadecimal, optionally after a "#".
  std::optional<std::string> colorHex = {};
  std::optional<std::string> emoji = {};
  std::optional<std::string> defaultShell = {};
  std::optional<std::string> lastUsedShell = {};
  // Typed into every new pane of the project.
  std::optional<std::string> startupCommand = {};
  // A dotenv file; may begin with "~".
  std::optional<std::string> envFilePath = {};
  std::optional<std::map<std::string, std::string>> envOverlay = {};
  // Applied while the project is current.
  std::optional<std::string> theme = {};
  std::optional<double> fontSize = {};
  // Short, lower-case and unique among the projects.
  std::optional<std::string> aliasSlug = {};
  // None for a project that keeps no list.
  std::optional<std::vector<ProjectWorkspace>> workspaces = {};
  std::optional<UUID> activeWorkspaceId = {};
  // Where new worktrees of the project are made.
  std::optional<std::string> workspacesFolder = {};
  std::optional<std::vector<std::string>> workspaceEnvCopyGlobs = {};
  // Left off the project rail, still listed in its overflow.
  bool hiddenFromRail = false;
  // The built-in project: never moved, hidden nor removed.
  bool isDefault = false;
  std::optional<std::string> browserDefaultURL = {};
  std::optional<std::vector<std::string>> browserAdditionalURLs = {};
  std::optional<ProjectKind> detectedKind = {};
  std::optional<std::vector<RunAction>> runActions = {};
  std::optional<std::string> xcodeScheme = {};
  std::optional<std::string> xcodeConfiguration = {};
  std::optional<std::string> xcodeDestination = {};

  // The workspace new panes and tools use: the one `activeWorkspaceId`
  // names, else the first primary one, else the first; none without
  // workspaces.
  std::optional<ProjectWorkspace> activeWorkspace() const;

  friend bool operator==(const TerminalProject&, const TerminalProject&) = default;
};

}  // namespace vorlix
