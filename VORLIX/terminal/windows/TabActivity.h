#pragma once

// What the agents working in a window's tab are doing, as the window's title
// shows it. The tab activity tracker installs itself here; with none
// installed every tab is idle.

#include <functional>

#include "base/Connection.h"
#include "terminal/runtime/AgentActivityState.h"

namespace vorlix {

class BaseTerminalController;

class TabActivity {
 public:
  virtual ~TabActivity() = default;

  virtual AgentActivityState agentState(const BaseTerminalController& tab) const = 0;
  // Runs `observer` on each change of the tab's agent state, not at once.
  virtual Connection observeAgentState(const BaseTerminalController& tab,
                                       std::function<void(AgentActivityState)> observer) = 0;
  // The tab's focused pane, or its panes, changed.
  virtual void recompute(const BaseTerminalController& tab) = 0;

  // The installed tracker, or none.
  static TabActivity* installed();
  // None removes it. The caller keeps it alive while installed.
  static void install(TabActivity* activity);
};

}  // namespace vorlix
