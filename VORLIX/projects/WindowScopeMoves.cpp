/*
 * Carries a project's move over to its terminal windows. rescopeWindow writes the window's scope
 * and then points its agent at the same project; moveIdlePanesOut types the line made by
 * changeDirectoryCommand into idle panes of a removed worktree. Both act on the controller they
 * are given and keep no state here.
 */
#include "projects/WindowScopeMoves.h"

#include <nimbrel/nimbrel.h>

#include <filesystem>
#include <system_error>

#include "base/HomeRelativePath.h"
#include "base/Logger.h"
#include "base/TrimmedText.h"
#include "base/Utf8.h"
#include "bridge/Surface.h"
#include "bridge/SurfaceViewModel.h"
#include "terminal/agents/AgentSidebarViewModel.h"
#include "terminal/sidebar/RecentFolder.h"

namespace vorlix {
namespace {

const Logger scope_moves_log{"ProjectStore"};

// Null when the window has no right sidebar or the sidebar has no agent model; callers then have
// no agent to move.
AgentManager* agentOf(const TerminalController& controller) {
  const TerminalController::RightSidebarModel* const sidebar = controller.rightSidebarViewModel();
  AgentSidebarViewModel* const agent = sidebar != nullptr ? sidebar->agentViewModel() : nullptr;
  return agent != nullptr ? &agent->manager() : nullptr;
}

// C0, DEL and C1: typed into a shell, any of them could end the command
// line early or start another.
bool holdsControlCharacter(std::string_view text) {
  for (std::size_t offset = 0; offset < text.size();) {
    const Utf8Scalar scalar = decodeUtf8Scalar(text, offset);
    if (scalar.value < 0x20 || (scalar.value >= 0x7F && scalar.value <= 0x9F)) return true;
    offset += scalar.length;
  }
  return false;
}

bool exists(const std::string& path) {
  std::error_code error;
  // The overload with an error code does not throw for a path that cannot be examined; such a path
  // counts as absent.
  return std::filesystem::exists(path, error);
}

bool runsAProcess(const SurfaceViewModel& pane) {
  const nimbrel_surface_t surface = pane.surface();
  return surface != nullptr && nimbrel_surface_needs_confirm_quit(surface);
}

}  // namespace

void rescopeWindow(TerminalController& controller, std::optional<UUID> projectId, std::optional<UUID> workspaceId,
                   AgentNotice notice) {
  WindowProjectScope& scope = controller.projectScope();
  scope.projectId.set(projectId);
  scope.workspaceId.set(workspaceId);
  AgentManager* const agent = agentOf(controller);
  if (agent == nullptr) return;
  // Read before the next line overwrites it, as projectIdDidChange needs the project the agent
  // had.
  const std::optional<UUID> previous = agent->projectId();
  agent->setProjectId(scope.projectId.get());
  if (notice == AgentNotice::withPrevious) agent->projectIdDidChange(previous);
}

std::string changeDirectoryCommand(const std::string& folder) {
  std::string quoted = "'";
  for (const char c : folder) {
    if (c == '\'') {
      // Nothing can be escaped inside single quotes, so the quote is closed, an escaped one added
      // and a new one opened: it's becomes 'it'\''s'.
      quoted += "'\\''";
    } else {
      quoted.push_back(c);
    }
  }
  // The line break is what makes the shell run the command rather than leave it at the prompt.
  return "cd " + quoted + "'\n";
}

void moveIdlePanesOut(const TerminalController& controller, const std::string& from,
                      const std::optional<std::string>& to, const Environment& environment) {
  if (!to || !trimmedNonEmpty(*to)) return;
  const std::string target = expandingTilde(*to, environment).string();
  if (!exists(target)) return;
  if (holdsControlCharacter(target)) {
    scope_moves_log.error("no cd typed into the panes of a removed worktree: the folder holds a control character");
    return;
  }
  const std::string removed = standardizedFolderPath(from, environment);
  // The slash keeps siblings out: with "/w/feat" removed, a pane in "/w/feat/src" moves but one in
  // "/w/feat-2" stays.
  const std::string prefix = removed.ends_with('/') ? removed : removed + "/";
  for (const std::shared_ptr<SurfaceViewModel>& pane : controller.surfaceTree.get()) {
    if (pane == nullptr || pane->surfaceModel == nullptr || runsAProcess(*pane)) continue;
    const std::optional<std::string>& pwd = pane->pwd.get();
    if (!pwd) continue;
    // Brought to the same form as the removed folder, since the two are compared as plain text.
    const std::string folder = standardizedFolderPath(*pwd, environment);
    if (folder == removed || folder.starts_with(prefix)) pane->surfaceModel->sendText(changeDirectoryCommand(target));
  }
}

}  // namespace vorlix
