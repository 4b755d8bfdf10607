/*
 * Builds a project's context menu as a tree of entries from a copy of the project, its run actions
 * and the owner's callbacks. forProject fetches the run actions, and entries then lays out the
 * groups in order. The Run and Worktrees groups each bring their own trailing separator, so
 * leaving one out never doubles a line. Their items reach the shared services when chosen, while
 * the others call the owner's callbacks.
 */
#include "terminal/sidebar/ProjectActionsMenuModel.h"

#include <utility>

#include "base/LocalizedText.h"
#include "base/TextPreview.h"
#include "platform/WindowSystem.h"

namespace vorlix {
namespace {

using Entry = ProjectMenuEntry;

Entry itemEntry(std::string title, std::function<void()> perform) {
  return Entry{.title = std::move(title), .perform = std::move(perform)};
}

Entry separatorEntry() { return Entry{.kind = Entry::Kind::separator}; }

Entry submenuEntry(std::string title, std::vector<Entry> items) {
  return Entry{.kind = Entry::Kind::submenu, .title = std::move(title), .items = std::move(items)};
}

// Called from inside the worktree items' closures, so it finds the window that is key when the
// item is chosen, not when the menu was built. None if no window is key.
std::optional<WindowId> keyWindowId() {
  const PlatformWindow* const window = WindowSystem::shared().keyWindow();
  return window != nullptr ? std::optional(window->id()) : std::nullopt;
}

std::vector<Entry> runItems(const std::vector<RunAction>& actions, const UUID& projectId) {
  std::vector<Entry> items;
  for (const RunAction& action : actions) {
    // The action and the project id are captured by value, because the closure may be called after
    // the model and its vectors are gone.
    Entry run = itemEntry(action.name, [action, projectId] { RunActions::shared().run(action, projectId); });
    run.symbol = action.icon;
    items.push_back(std::move(run));
  }
  return items;
}

std::vector<Entry> worktreeItems(const UUID& projectId) {
  return {
      itemEntry(localizedText("sidebar.project.newWorkspace", "New Worktree\u2026"),
           [projectId] { WorktreeWindows::shared().presentCreate(projectId, keyWindowId()); }),
      itemEntry(localizedText("sidebar.project.manageWorkspaces", "Manage Worktrees\u2026"),
           [projectId] { WorktreeWindows::shared().presentManage(projectId, keyWindowId()); }),
  };
}

}  // namespace

ProjectActionsMenuModel ProjectActionsMenuModel::forProject(TerminalProject project, ProjectMenuCallbacks callbacks) {
  // Fetched first, because the next line moves the project away.
  std::vector<RunAction> actions = RunActions::shared().actionsForProject(project);
  return ProjectActionsMenuModel{std::move(project), std::move(actions), true, std::move(callbacks)};
}

std::vector<ProjectMenuEntry> ProjectActionsMenuModel::entries() const {
  std::vector<Entry> entries = {
      itemEntry(localizedText("Open in New Tab", "Open in New Tab"), callbacks.onOpenInNewTab),
      itemEntry(localizedText("Project Settings\u2026", "Project Settings\u2026"), callbacks.onEditSettings),
      separatorEntry(),
  };
  if (!runActions.empty()) {
    entries.push_back(submenuEntry(localizedText("sidebar.project.run", "Run"), runItems(runActions, project.id)));
    entries.push_back(separatorEntry());
  }
  // An unset path and one of blanks only both count as no folder: " \n\t " trims to nothing and
  // drops the Worktrees submenu.
  const bool hasFolder = project.folderPath && !firstCharacterTrimmed(*project.folderPath).empty();
  if (worktreeWindows && hasFolder) {
    entries.push_back(submenuEntry(localizedText("sidebar.project.workspaces", "Worktrees"), worktreeItems(project.id)));
    entries.push_back(separatorEntry());
  }
  entries.push_back(itemEntry(localizedText("sidebar.project.rename", "Rename\u2026"), callbacks.onRename));
  entries.push_back(itemEntry(localizedText("sidebar.project.chooseIcon", "Choose Icon\u2026"), callbacks.onChooseIcon));
  // Asks whether a path is set, not whether it holds text, so an empty path still offers Remove
  // Icon.
  if (project.iconPath) {
    entries.push_back(itemEntry(localizedText("sidebar.project.removeIcon", "Remove Icon"), callbacks.onClearIcon));
  }
  // The default project's menu stops here, so it offers neither hiding nor deleting. Returning
  // before the separator keeps a line from trailing at the end.
  if (project.isDefault) return entries;
  entries.push_back(separatorEntry());
  // Both titles call the same toggle callback; only the wording follows the flag.
  entries.push_back(project.hiddenFromRail
                        ? itemEntry(localizedText("sidebar.project.showOnRail", "Show on Sidebar"), callbacks.onToggleHidden)
                        : itemEntry(localizedText("sidebar.project.hideFromRail", "Hide from Sidebar"), callbacks.onToggleHidden));
  entries.push_back(separatorEntry());
  Entry remove = itemEntry(localizedText("sidebar.project.delete", "Delete"), callbacks.onDelete);
  remove.role = Entry::Role::destructive;
  entries.push_back(std::move(remove));
  return entries;
}

}  // namespace vorlix
