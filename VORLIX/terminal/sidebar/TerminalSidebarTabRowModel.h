#pragma once

// What a tab row of the left sidebar says without drawing: the title's
// suffix of branch and environment, the manifest's title or the tab's, the
// project whose glyph it shows, the spoken label and hint, and its context
// menu. Every action leaves through a callback; the tab list decides what
// each does.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/UUID.h"
#include "terminal/sidebar/ProjectActionsMenuModel.h"
#include "terminal/windows/TerminalProject.h"

namespace vorlix {

class TabRuntime;

struct TabRowCallbacks {
  std::function<void()> onTap = {};
  std::function<void()> onRename = {};
  std::function<void()> onArchive = {};
  std::function<void()> onClose = {};
  std::function<void()> onTogglePin = {};
  std::function<void()> onRestart = {};
  // The process tree item leaves through here; the row adds its anchor.
  std::function<void()> onShowProcessTree = {};
  std::function<void(std::optional<UUID>)> onMoveToProject = {};
};

struct TerminalSidebarTabRowModel {
  // What the row reads of its pane's runtime when it is built.
  struct RuntimeText {
    std::optional<std::string> gitBranch = {};
    std::optional<std::string> venvLabel = {};
    std::optional<std::string> lastCommand = {};
    std::optional<std::string> foregroundArgv = {};

    static RuntimeText of(const TabRuntime& runtime);
  };

  std::string title = {};
  bool isActive = false;
  bool isPinned = false;
  std::optional<RuntimeText> runtime = {};
  std::optional<UUID> currentProjectId = {};
  std::vector<TerminalProject> projects = {};
  bool showProjectIcon = false;
  TabRowCallbacks callbacks = {};

  static constexpr std::string_view separator = " · ";

  // " · branch" then " · environment", each when present, even empty.
  std::string titleSuffix() const;
  // The manifest's title trimmed, else `fallback`.
  static std::string shownTitle(const std::optional<std::string>& manifestTitle, const std::string& fallback);
  // The first project with the tab's id, while glyphs are shown.
  std::optional<TerminalProject> projectForIcon() const;
  std::string projectTooltip(const TerminalProject& project) const;
  std::string accessibilityLabelText() const;
  std::string accessibilityHint() const;
  std::string closeHelp() const;
  bool restartEnabled() const;

  std::vector<ProjectMenuEntry> contextMenuItems() const;
  std::vector<ProjectMenuEntry> moveToProjectItems() const;
};

}  // namespace vorlix
