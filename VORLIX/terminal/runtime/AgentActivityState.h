#pragma once

// What an agent working in a pane is doing, as its detector reports it.

#include <string_view>

namespace vorlix {

enum class AgentActivityState { idle, working, waitingInput, error };

// The name the pane's manifest and the event log carry: "idle", "working",
// "waiting", "error".
constexpr std::string_view agentActivityName(AgentActivityState state) {
  switch (state) {
    case AgentActivityState::idle:
      return "idle";
    case AgentActivityState::working:
      return "working";
    case AgentActivityState::waitingInput:
      return "waiting";
    case AgentActivityState::error:
      return "error";
  }
  return "idle";
}

}  // namespace vorlix
