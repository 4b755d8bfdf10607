#pragma once

// The items of a project's context menu on the rail and in its overflow:
// opening, settings, run actions, worktrees, renaming, its icon, its place
// on the rail and deleting it. An item that does not apply is left out,
// never disabled.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "terminal/sidebar/ProjectServices.h"
#include "terminal/windows/ProjectDirectory.h"

namespace vorlix {

struct ProjectMenuEntry {
  enum class Kind : std::uint8_t { item, submenu, separator };
  enum class Role : std::uint8_t { normal, destructive };

  Kind kind = Kind::item;
  std::string title = {};
  Role role = Role::normal;
  // A symbol's name shown beside the title.
  std::optional<std::string> symbol = {};
  // Shown while the pointer rests on the item.
  std::optional<std::string> tooltip = {};
  // A submenu's entries.
  std::vector<ProjectMenuEntry> items = {};
  // What choosing an item does.
  std::function<void()> perform = {};
  // A disabled item or submenu is shown but cannot be chosen.
  bool enabled = true;
};

struct ProjectMenuCallbacks {
  std::function<void()> onOpenInNewTab;
  std::function<void()> onEditSettings;
  std::function<void()> onRename;
  std::function<void()> onChooseIcon;
  std::function<void()> onClearIcon;
  std::function<void()> onToggleHidden;
  std::function<void()> onDelete;
};

struct ProjectActionsMenuModel {
  TerminalProject project;
  std::vector<RunAction> runActions;
  // Whether this build has worktree windows to open, its stand-ins included.
  bool worktreeWindows = true;
  ProjectMenuCallbacks callbacks;

  // The model the application shows: the project's run actions and worktree
  // windows as installed.
  static ProjectActionsMenuModel forProject(TerminalProject project, ProjectMenuCallbacks callbacks);

  std::vector<ProjectMenuEntry> entries() const;
};

}  // namespace vorlix
