#pragma once

// What moving a project's workspace does to the terminal windows showing
// it: their scope and their agent follow, and the panes sitting idle in a
// removed worktree change into another folder. Main thread.

#include <cstdint>
#include <optional>
#include <string>

#include "base/Environment.h"
#include "base/UUID.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix {

enum class AgentNotice : std::uint8_t {
  // Setting the agent's project is all it is told.
  byAssignment,
  // It is also told the project it had, and reacts unless that was this one.
  withPrevious,
};

// Scopes the window to the project and workspace, then moves its agent (when
// the window has one) to the scope's project.
void rescopeWindow(TerminalController& controller, std::optional<UUID> projectId, std::optional<UUID> workspaceId,
                   AgentNotice notice);

// Types a cd into `to` into each pane of the window that reports a working
// directory at or below `from` and runs nothing. Nothing for a blank `to`,
// one that is not on disk, or one holding a control character.
void moveIdlePanesOut(const TerminalController& controller, const std::string& from,
                      const std::optional<std::string>& to, const Environment& environment);

// The shell command that changes into `folder`, which it single-quotes.
std::string changeDirectoryCommand(const std::string& folder);

}  // namespace vorlix
