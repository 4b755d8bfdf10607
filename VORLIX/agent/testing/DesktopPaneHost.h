#pragma once

// A window's pane host over the panes of the test desktop, for tests and
// drivers while the application's own is not there: the pinned pane while
// a window holds it, else the focused pane of the window's selected tab;
// the panes of that tab; a pane by id among the panes of the focused
// pane's tab. Its panes give their surface view's id, folder, title and
// read-only flag; they read no screen and type nothing.

#include <memory>
#include <optional>

#include "agent/core/PaneHost.h"
#include "agent/tools/AgentToolContext.h"
#include "base/UUID.h"
#include "base/WindowId.h"

namespace vorlix::testing {

class DesktopPaneHost final : public PaneHost {
 public:
  DesktopPaneHost(std::optional<WindowId> window, std::optional<UUID> pinnedPane)
      : window_(window), pinned_pane_(pinnedPane) {}

  // The maker to install in AgentToolContext.
  static AgentToolContext::WindowPaneHostMaker maker();

  std::shared_ptr<TerminalPane> focusedPane() override;
  std::vector<std::shared_ptr<TerminalPane>> allPanes() override;
  std::shared_ptr<TerminalPane> pane(const std::optional<std::string>& id) override;

 private:
  std::optional<WindowId> window_;
  std::optional<UUID> pinned_pane_;
};

// Installs the desktop's pane host in AgentToolContext while it lives.
class InstalledDesktopPaneHost {
 public:
  InstalledDesktopPaneHost() { AgentToolContext::installWindowPaneHostMaker(DesktopPaneHost::maker()); }
  ~InstalledDesktopPaneHost() { AgentToolContext::installWindowPaneHostMaker(nullptr); }
  InstalledDesktopPaneHost(const InstalledDesktopPaneHost&) = delete;
  InstalledDesktopPaneHost& operator=(const InstalledDesktopPaneHost&) = delete;
};

}  // namespace vorlix::testing
