#pragma once

// The panes of one terminal window as a tool call sees them: the chat's
// pinned pane wherever it lives, else the focused pane of the window's
// selected tab. The window is held by id, so a window that closed during a
// long call gives no panes; nothing is cached. Main thread.

#include <memory>
#include <optional>

#include "agent/core/PaneHost.h"
#include "base/UUID.h"
#include "base/WindowId.h"

namespace vorlix {

class WindowPaneHost final : public PaneHost {
 public:
  WindowPaneHost(std::optional<WindowId> window, std::optional<UUID> pinnedPaneID)
      : window_(window), pinned_pane_id_(pinnedPaneID) {}

  std::shared_ptr<TerminalPane> focusedPane() override;
  // The leaves of the selected tab's split tree, in tree order.
  std::vector<std::shared_ptr<TerminalPane>> allPanes() override;
  // Searched in the tree of the window that holds the focused (or pinned)
  // pane; no id, or an empty one, gives the focused pane.
  std::shared_ptr<TerminalPane> pane(const std::optional<std::string>& id) override;

 private:
  std::optional<WindowId> window_;
  std::optional<UUID> pinned_pane_id_;
};

// Makes tool calls find their panes through WindowPaneHost while it lives.
class InstalledWindowPaneHost {
 public:
  InstalledWindowPaneHost();
  ~InstalledWindowPaneHost();
  InstalledWindowPaneHost(const InstalledWindowPaneHost&) = delete;
  InstalledWindowPaneHost& operator=(const InstalledWindowPaneHost&) = delete;
};

}  // namespace vorlix
