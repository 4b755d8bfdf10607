#pragma once

// Where a tool call comes from and what it is bound to, and how that turns
// into the call's folder, project folder, terminal window and panes. Every
// field may change after creation; the operations read windows,
// controllers and the installed project directory, and run on the main
// thread. None of them fails: each gives nothing when nothing qualifies.

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "agent/core/PaneHost.h"
#include "agent/model/AgentMode.h"
#include "agent/tools/ProjectBindingSource.h"
#include "base/UUID.h"
#include "base/WindowId.h"
#include "terminal/windows/TerminalProject.h"

namespace vorlix {

class MCPProgressSink;
class PlatformWindow;
class SurfaceViewModel;
class TerminalController;

class AgentToolContext {
 public:
  // Full posture, bound to the chat, nothing else set.
  AgentToolContext() = default;
  // A context of no more than a window: `window`, else the front terminal
  // window.
  static AgentToolContext ofWindow(const PlatformWindow* window);

  // The window whose agent made the call, held by id: a window that closed
  // is simply gone.
  std::optional<WindowId> hostWindow;
  std::optional<UUID> pinnedSurfaceID;
  AgentMode mode = AgentMode::full;
  std::optional<UUID> projectId;
  ProjectBindingSource projectSource = ProjectBindingSource::session;
  std::optional<UUID> workspaceId;
  std::optional<UUID> turnId;
  // Further projects the chat's scope admits.
  std::optional<std::set<UUID>> scopedProjectIds;
  std::optional<UUID> sessionId;
  std::optional<std::string> mcpClientId;
  std::optional<std::string> mcpConnectionId;
  bool isMCPBridgeCall = false;
  // The pane the calling outside client runs in.
  std::optional<UUID> mcpCallerSurfaceId;
  std::shared_ptr<MCPProgressSink> progressSink;
  // When set, every pane lookup goes through it.
  std::shared_ptr<PaneHost> injectedPaneHost;
  // Wins over every other source of the folder, unless empty.
  std::optional<std::string> pwdOverride;

  std::optional<std::string> resolvedPwd() const;
  // The bound project's selected workspace's folder, else its own.
  std::optional<std::string> projectFolderPath() const;
  PlatformWindow* resolveTerminalWindow() const;
  // The injected host, else a window's host, made afresh on every call,
  // over the call's terminal window and its pinned pane (the chat's pin
  // when the call names none).
  std::shared_ptr<PaneHost> paneHost() const;
  // What makes a window's pane host. The terminal tools install theirs; with
  // none installed a window's host reaches no pane.
  using WindowPaneHostMaker =
      std::function<std::shared_ptr<PaneHost>(std::optional<WindowId> window, std::optional<UUID> pinnedPane)>;
  static void installWindowPaneHostMaker(WindowPaneHostMaker maker);
  // The pane host's focused pane when it is a terminal surface view.
  std::shared_ptr<SurfaceViewModel> focusedSurface() const;
  // An empty or missing id gives the focused pane.
  std::shared_ptr<TerminalPane> surfaceForPaneId(const std::optional<std::string>& paneId) const;
  std::shared_ptr<SurfaceViewModel> surfaceView(const std::optional<std::string>& paneId) const;
  // The bound project first, then the scope's others, each once; ids no
  // project has are left out.
  std::vector<std::string> inScopeProjectNames(const std::vector<TerminalProject>& projects) const;
};

// Whether the controller's window shows that workspace of `project`: its
// scope names it, or names no workspace while it is the project's primary.
bool windowMatchesWorkspace(const TerminalController& controller, const UUID& workspaceId,
                            const TerminalProject& project);

}  // namespace vorlix
