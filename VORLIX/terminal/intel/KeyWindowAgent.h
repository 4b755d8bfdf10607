#pragma once

// The agent of the key terminal window, as the pane's selection actions
// reach it: through the window's right sidebar and its agent panel. A key
// window that is no terminal window, or has no right sidebar, has none.
// Main thread.

#include <string>

#include "terminal/agents/AgentManager.h"

namespace vorlix {

class KeyWindowAgent {
 public:
  virtual ~KeyWindowAgent() = default;

  // The manager of the key window's agent panel; none without one.
  virtual AgentManager* manager() const = 0;
  // Selects the agent tab of the key window's right sidebar, when it has one.
  virtual void revealAgentPanel() = 0;

  // The key window's, as the window system tells it.
  static KeyWindowAgent& shared();
};

// The lead-in, a blank line and the selection fenced as it stands, as the
// user's message of the key window's agent; nothing without an agent.
void askKeyWindowAgent(KeyWindowAgent& agent, const std::string& selection, const std::string& leadIn);

// The selection trimmed, fenced when it holds a line break; nothing when
// only white space is left.
void sendSelection(AgentManager& manager, const std::string& selection);

}  // namespace vorlix
