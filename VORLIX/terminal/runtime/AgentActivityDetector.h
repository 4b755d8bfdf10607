#pragma once

// What decides a pane's agent activity: it watches the pane and its window
// and reports through the runtime's setAgentActivity. The runtime registry
// makes one per pane through the maker installed on it.

namespace vorlix {

class AgentActivityDetector {
 public:
  virtual ~AgentActivityDetector() = default;
  // The pane may have moved to another window: watch that one.
  virtual void refreshAgentBinding() = 0;
};

}  // namespace vorlix
