/*
 * Turns the state of one sidebar row into what it shows: title and suffix, project icon,
 * accessibility texts and the context menu. The pane's details come in as a RuntimeText, a copy
 * taken from a TabRuntime, and a row without one has no suffix and cannot be restarted. The
 * project lookup feeds both the icon and the spoken label, so the two agree. Menu entries carry
 * callbacks supplied by the owner, and nothing here changes a tab directly.
 */
#include "terminal/sidebar/TerminalSidebarTabRowModel.h"

#include <algorithm>

#include "base/LocalizedText.h"
#include "base/TrimmedText.h"
#include "terminal/runtime/TabRuntime.h"

namespace vorlix {
namespace {

// A translation's "%@" placeholders, filled in order.
std::string rowFilled(std::string text, std::initializer_list<std::string_view> values) {
  // The search resumes after the inserted value, so a tab title that itself contains "%@" is not
  // filled by the next value. Surplus values are dropped and surplus placeholders stay in the
  // text.
  std::size_t from = 0;
  for (const std::string_view value : values) {
    const auto at = text.find("%@", from);
    if (at == std::string::npos) break;
    text.replace(at, 2, value);
    from = at + value.size();
  }
  return text;
}

ProjectMenuEntry rowMenuItem(std::string title, std::function<void()> perform) {
  return {.kind = ProjectMenuEntry::Kind::item, .title = std::move(title), .perform = std::move(perform)};
}

ProjectMenuEntry rowMenuSeparator() { return {.kind = ProjectMenuEntry::Kind::separator}; }

}  // namespace

// Reads the current values once; a later change in the runtime needs a new copy to reach the row.
TerminalSidebarTabRowModel::RuntimeText TerminalSidebarTabRowModel::RuntimeText::of(const TabRuntime& runtime) {
  return {.gitBranch = runtime.gitBranch.get(),
          .venvLabel = runtime.venvLabel.get(),
          .lastCommand = runtime.lastCommand.get(),
          .foregroundArgv = runtime.foregroundArgv.get()};
}

std::string TerminalSidebarTabRowModel::titleSuffix() const {
  std::string suffix;
  if (!runtime) return suffix;
  for (const auto* part : {&runtime->gitBranch, &runtime->venvLabel}) {
    if (!*part) continue;
    // The separator goes before each part, so the result can be appended straight to a title. A
    // branch without a virtual environment gives one separator and the branch.
    suffix += separator;
    suffix += **part;
  }
  return suffix;
}

// A manifest title wins, trimmed, unless nothing is left after trimming. The fallback is returned
// untouched.
std::string TerminalSidebarTabRowModel::shownTitle(const std::optional<std::string>& manifestTitle,
                                                   const std::string& fallback) {
  if (manifestTitle) {
    if (auto trimmed = trimmedNonEmpty(*manifestTitle)) return std::move(*trimmed);
  }
  return fallback;
}

// Gives nothing when icons are off, when the tab has no project, or when its project id is not in
// the list.
std::optional<TerminalProject> TerminalSidebarTabRowModel::projectForIcon() const {
  if (!showProjectIcon || !currentProjectId) return std::nullopt;
  const auto found = std::ranges::find(projects, *currentProjectId, &TerminalProject::id);
  if (found == projects.end()) return std::nullopt;
  return *found;
}

std::string TerminalSidebarTabRowModel::projectTooltip(const TerminalProject& project) const {
  return rowFilled(localizedText("sidebar.tab.project.help", "Project: %@"), {project.name});
}

// The project is spoken just when its icon would be shown, so turning icons off also shortens this
// label.
std::string TerminalSidebarTabRowModel::accessibilityLabelText() const {
  if (const auto project = projectForIcon()) {
    return rowFilled(localizedText("a11y.tab.row.withProject", "Tab: %@, project %@"), {title, project->name});
  }
  return rowFilled(localizedText("a11y.tab.row", "Tab: %@"), {title});
}

std::string TerminalSidebarTabRowModel::accessibilityHint() const {
  return isActive ? localizedText("a11y.tab.row.active.hint", "Active tab. Double-click to rename.")
                  : localizedText("a11y.tab.row.hint", "Activate this tab. Double-click to rename.");
}

std::string TerminalSidebarTabRowModel::closeHelp() const {
  return localizedText("sidebar.tab.close.help", "Close Tab");
}

// Tests whether a command is present, not what it holds, so an empty last command still enables
// the entry.
bool TerminalSidebarTabRowModel::restartEnabled() const {
  return runtime && (runtime->lastCommand || runtime->foregroundArgv);
}

std::vector<ProjectMenuEntry> TerminalSidebarTabRowModel::contextMenuItems() const {
  std::vector<ProjectMenuEntry> entries;
  // Both titles share the one toggle callback, so isPinned must be current for the text to match
  // what a click does.
  entries.push_back(isPinned ? rowMenuItem(localizedText("sidebar.tab.unpin", "Unpin Tab"), callbacks.onTogglePin)
                             : rowMenuItem(localizedText("sidebar.tab.pin", "Pin Tab"), callbacks.onTogglePin));
  ProjectMenuEntry restart = rowMenuItem(localizedText("sidebar.tab.restart", "Restart With Last Command"), callbacks.onRestart);
  restart.enabled = restartEnabled();
  entries.push_back(std::move(restart));
  entries.push_back(rowMenuSeparator());
  entries.push_back(rowMenuItem(localizedText("sidebar.tab.rename", "Rename…"), callbacks.onRename));
  entries.push_back(rowMenuItem(localizedText("sidebar.tab.processTree", "Show Process Tree…"), callbacks.onShowProcessTree));
  // Stays enabled with no projects as long as the tab has one assigned, because the submenu then
  // still offers "No Project".
  entries.push_back({.kind = ProjectMenuEntry::Kind::submenu,
                     .title = localizedText("sidebar.tab.moveToProject", "Move to Project"),
                     .items = moveToProjectItems(),
                     .enabled = !projects.empty() || currentProjectId.has_value()});
  entries.push_back(rowMenuSeparator());
  entries.push_back(rowMenuItem(localizedText("sidebar.tab.archive", "Archive"), callbacks.onArchive));
  ProjectMenuEntry close = rowMenuItem(localizedText("sidebar.tab.close", "Close Tab"), callbacks.onClose);
  close.role = ProjectMenuEntry::Role::destructive;
  entries.push_back(std::move(close));
  return entries;
}

std::vector<ProjectMenuEntry> TerminalSidebarTabRowModel::moveToProjectItems() const {
  std::vector<ProjectMenuEntry> entries;
  const auto move = [this](std::optional<UUID> id) -> std::function<void()> {
    // Returning an empty function keeps an unset callback visible as such; a wrapper around it
    // would look callable and throw when chosen.
    if (!callbacks.onMoveToProject) return {};
    // Holds its own copies of the callback and the id, so the entry does not depend on this model
    // staying alive.
    return [move = callbacks.onMoveToProject, id] { move(id); };
  };
  // Unassigning makes sense just for a tab that has a project, so the entry and its separator come
  // and go together.
  if (currentProjectId) {
    entries.push_back(rowMenuItem(localizedText("sidebar.tab.moveToProject.unassign", "No Project"), move(std::nullopt)));
    entries.push_back(rowMenuSeparator());
  }
  for (const TerminalProject& project : projects) {
    ProjectMenuEntry entry = rowMenuItem(project.name, move(project.id));
    // An unset current id equals no project's id, so a tab without a project gets no checkmark.
    if (project.id == currentProjectId) entry.symbol = "checkmark";
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace vorlix
