#pragma once

// The dialogs the sidebar shows for projects and their workspaces, as plain
// values: the view model hands them to the interaction, and the tools print
// them, so both read the same texts.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/windows/TerminalProject.h"

namespace vorlix {

struct SidebarDialogCheckbox {
  std::string title = {};
  bool checked = false;

  friend bool operator==(const SidebarDialogCheckbox&, const SidebarDialogCheckbox&) = default;
};

struct SidebarDialogField {
  std::string value = {};
  std::string placeholder = {};

  friend bool operator==(const SidebarDialogField&, const SidebarDialogField&) = default;
};

struct SidebarDialog {
  enum class Style : std::uint8_t { informational, warning };

  Style style = Style::warning;
  std::string message = {};
  std::string informative = {};
  // The first is the default one; empty: the one default button.
  std::vector<std::string> buttons = {};
  // The button drawn as destroying something.
  std::optional<std::size_t> destructive = {};
  // The button Escape answers.
  std::optional<std::size_t> escape = {};
  std::vector<SidebarDialogCheckbox> checkboxes = {};
  std::optional<SidebarDialogField> field = {};

  friend bool operator==(const SidebarDialog&, const SidebarDialog&) = default;
};

std::string_view styleName(SidebarDialog::Style style);

namespace ProjectDialogs {

inline constexpr std::string_view worktreeBoxTitle = "Also delete on-disk worktrees (uncommitted changes will be lost)";
inline constexpr std::string_view historyBoxTitle = "Also delete agent history (otherwise sessions are kept globally)";
inline constexpr std::string_view iconChooserTitle = "Choose Project Icon";
inline constexpr std::string_view iconChooserPrompt = "Set Icon";

// A project's workspaces that are not its primary checkout, in stored order.
std::vector<ProjectWorkspace> extraWorktrees(const TerminalProject& project);

// The folder new tabs of the project open in: its active workspace's when
// it has one, else its own, trimmed; empty when it has none.
std::string newTabFolder(const TerminalProject& project);

SidebarDialog rename(const TerminalProject& project);
SidebarDialog agentRunning(std::string_view projectName);
// With a worktree box above the history box when the project has extra
// worktrees; the history box is always the last.
SidebarDialog deleteProject(const TerminalProject& project);
SidebarDialog worktreeRemovalFailures(const std::vector<std::string>& errors);
// None when the folder new tabs open in is set and something exists at it,
// `exists` answering for the folder as trimmed (it expands a tilde).
std::optional<SidebarDialog> folderCheck(const TerminalProject& project,
                                         const std::function<bool(const std::string&)>& exists);
// None: no workspace is being left.
SidebarDialog uncommittedChanges(const std::optional<std::string>& leftName);
SidebarDialog missingFolder(const ProjectWorkspace& workspace);
SidebarDialog pullRequest(const ProjectWorkspace& workspace);
SidebarDialog pullRequestError(std::string_view message);

}  // namespace ProjectDialogs
}  // namespace vorlix
