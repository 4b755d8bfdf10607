/*
 * Builds each dialog as a plain SidebarDialog value from a project, a workspace or a message;
 * nothing is shown, run or deleted here. extraWorktrees decides which boxes deleteProject offers,
 * and newTabFolder supplies the path folderCheck tests. The functions keep no state between calls,
 * and the disk is asked about only through the `exists` callback. `destructive` and `escape` are
 * positions in `buttons`, so reordering the buttons means changing those numbers too.
 */
#include "terminal/sidebar/SidebarProjectDialogs.h"

#include <algorithm>

#include "base/AsciiText.h"

namespace vorlix {
namespace {

// Caps the names, not the count: the delete dialog still states the full number of worktrees.
constexpr std::size_t listedWorktreeLimit = 3;
constexpr std::string_view openSettingsButton = "Open Project Settings…";
// Shared by folderCheck and by missingFolder's primary branch, so an edit changes both dialogs.
constexpr std::string_view updateFolderAdvice =
    "Update the project's folder in Project Settings to point at a valid checkout.";

std::string inQuotes(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Three worktrees a, b and c give "a, b, c"; a fourth gives "a, b, c, …". An empty list gives an
// empty string.
std::string joinedNames(const std::vector<ProjectWorkspace>& worktrees) {
  std::string names;
  // The smaller of the two sizes keeps the loop from indexing past the end of a short list.
  const std::size_t shown = std::min(worktrees.size(), listedWorktreeLimit);
  for (std::size_t index = 0; index < shown; ++index) {
    if (index > 0) names += ", ";
    names += worktrees[index].name;
  }
  if (worktrees.size() > listedWorktreeLimit) names += ", …";
  return names;
}

}  // namespace

// Whatever is not informational reads as "warning", so a further style would need its own case
// here.
std::string_view styleName(SidebarDialog::Style style) {
  return style == SidebarDialog::Style::informational ? "informational" : "warning";
}

namespace ProjectDialogs {

// A project whose `workspaces` is unset gives the same empty list as one with only a primary
// checkout.
std::vector<ProjectWorkspace> extraWorktrees(const TerminalProject& project) {
  std::vector<ProjectWorkspace> extra;
  if (!project.workspaces) return extra;
  std::ranges::copy_if(*project.workspaces, std::back_inserter(extra),
                       [](const ProjectWorkspace& workspace) { return !workspace.isPrimary; });
  return extra;
}

// An active workspace decides the result even when its path is blank: the answer is then empty,
// without falling back to the project's own folder.
std::string newTabFolder(const TerminalProject& project) {
  if (const std::optional<ProjectWorkspace> active = project.activeWorkspace()) {
    return std::string(trimmedWhiteSpace(active->folderPath));
  }
  return std::string(trimmedWhiteSpace(project.folderPath.value_or("")));
}

// The field starts with the current name, so confirming at once hands back the same text.
SidebarDialog rename(const TerminalProject& project) {
  return SidebarDialog{
      .style = SidebarDialog::Style::informational,
      .message = "Rename Project",
      .informative = "Enter a new name for this project.",
      .buttons = {"Rename", "Cancel"},
      .field = SidebarDialogField{.value = project.name, .placeholder = "Project name"},
  };
}

// The style stays at the default, warning. Escape answers button 1, "Keep Running", so dismissing
// the dialog leaves the agent's turn alone.
SidebarDialog agentRunning(std::string_view projectName) {
  return SidebarDialog{
      .message = "An agent is running in " + inQuotes(projectName),
      .informative = "Deleting the project will cancel the in-flight turn. Continue?",
      .buttons = {"Cancel & Continue", "Keep Running"},
      .escape = 1,
  };
}

// Starts from the text for a project without extra worktrees, then replaces it and adds a box when
// there are some.
SidebarDialog deleteProject(const TerminalProject& project) {
  const std::vector<ProjectWorkspace> extra = extraWorktrees(project);
  constexpr std::string_view windowsMove = "Open windows in this project will move to another project.";
  SidebarDialog dialog{
      .message = "Delete " + inQuotes(project.name) + "?",
      .informative = std::string(windowsMove),
      .buttons = {"Delete", "Cancel"},
      .destructive = 0,
      .escape = 1,
  };
  if (!extra.empty()) {
    // With two extra worktrees a and b the text begins "This project has 2 extra worktrees (a, b).
    // " and ends with the sentence about windows; with one it says "worktree".
    dialog.informative = "This project has " + std::to_string(extra.size()) + " extra " +
                         (extra.size() == 1 ? "worktree" : "worktrees") + " (" + joinedNames(extra) + "). " +
                         std::string(windowsMove);
    // This box comes first when it exists, so the history box is at index 1 with extra worktrees
    // and at index 0 without; an answer has to be read with that shift in mind.
    dialog.checkboxes.push_back({.title = std::string(worktreeBoxTitle), .checked = false});
  }
  // Both boxes start unchecked, so deleting files or history takes a deliberate tick.
  dialog.checkboxes.push_back({.title = std::string(historyBoxTitle), .checked = false});
  return dialog;
}

SidebarDialog worktreeRemovalFailures(const std::vector<std::string>& errors) {
  std::string lines;
  for (const std::string& error : errors) {
    // Tests the text gathered so far, not the position, so empty errors at the start add no blank
    // lines: "" and "x" give just "x".
    if (!lines.empty()) lines += "\n";
    lines += error;
  }
  // No buttons are listed, which leaves the one default button.
  return SidebarDialog{.message = "Some worktrees couldn't be removed", .informative = std::move(lines)};
}

// `exists` must hold a callable once a folder is set, since calling an empty std::function throws.
std::optional<SidebarDialog> folderCheck(const TerminalProject& project,
                                         const std::function<bool(const std::string&)>& exists) {
  const std::string folder = newTabFolder(project);
  SidebarDialog dialog{.buttons = {std::string(openSettingsButton), "Cancel"}};
  // Checked before `exists`, which is therefore not asked about an empty path.
  if (folder.empty()) {
    dialog.message = "Project has no folder";
    dialog.informative = inQuotes(project.name) +
                         " doesn't have a folder set yet. Set one in Project Settings so new tabs land in the right "
                         "place instead of $HOME.";
    return dialog;
  }
  if (exists(folder)) return std::nullopt;
  dialog.message = "Project folder is missing";
  dialog.informative = "The folder for " + inQuotes(project.name) + " no longer exists:\n" + folder + "\n\n" +
                       std::string(updateFolderAdvice);
  return dialog;
}

// Without a name the title reads: Worktree "current" has uncommitted changes.
SidebarDialog uncommittedChanges(const std::optional<std::string>& leftName) {
  return SidebarDialog{
      .style = SidebarDialog::Style::informational,
      .message = "Worktree " + inQuotes(leftName.value_or("current")) + " has uncommitted changes",
      .informative = "Your edits will stay safely in that workspace's folder, but the foreground tab will switch to "
                     "the new workspace. Commit / stash first if you want to come back to a clean slate.",
      .buttons = {"Switch Anyway", "Cancel"},
      .escape = 1,
  };
}

SidebarDialog missingFolder(const ProjectWorkspace& workspace) {
  // A primary checkout gets a way to the settings and no offer of removal; the other workspaces
  // can have their entry removed.
  if (workspace.isPrimary) {
    return SidebarDialog{
        .message = "Primary folder is missing",
        .informative = "The primary folder for this project no longer exists:\n" + workspace.folderPath + "\n\n" +
                       std::string(updateFolderAdvice),
        .buttons = {std::string(openSettingsButton), "Cancel"},
        .escape = 1,
    };
  }
  return SidebarDialog{
      .message = "Worktree folder is missing",
      .informative = "The folder for " + inQuotes(workspace.name) + " no longer exists:\n" + workspace.folderPath +
                     "\n\nOpening a tab here would land you in a shell at $HOME. Remove the worktree entry?",
      .buttons = {"Remove Worktree", "Keep"},
      .destructive = 0,
      .escape = 1,
  };
}

// The commands are only described in the text. The draft box starts unchecked, so a plain
// confirmation asks for an ordinary pull request.
SidebarDialog pullRequest(const ProjectWorkspace& workspace) {
  return SidebarDialog{
      .message = "Open PR for " + inQuotes(workspace.name),
      .informative = "Runs `git push -u origin <branch>` then `gh pr create --fill`. Title and body are inferred "
                     "from the branch's commits. Requires `gh` installed and authenticated.",
      .buttons = {"Open PR", "Cancel"},
      .escape = 1,
      .checkboxes = {{.title = "Open as draft", .checked = false}},
  };
}

SidebarDialog pullRequestError(std::string_view message) {
  return SidebarDialog{.message = "Couldn't open the pull request", .informative = std::string(message)};
}

}  // namespace ProjectDialogs
}  // namespace vorlix
