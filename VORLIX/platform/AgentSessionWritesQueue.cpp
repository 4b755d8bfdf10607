#include "platform/AgentSessionWritesQueue.h"

namespace vorlix {

SerialQueue& agentSessionWritesQueue() {
  // Never destroyed: a write queued as the process ends still runs on it.
  static SerialQueue* const queue = new SerialQueue("vorlix.agent-session.writes");
  return *queue;
}

}  // namespace vorlix
