/*
 * Makes the one state on first use and shares it.
 */
#include "agent/tools/AgentToolCardEditState.h"

namespace vorlix {

AgentToolCardEditState& AgentToolCardEditState::shared() {
  static AgentToolCardEditState state;
  return state;
}

}  // namespace vorlix
