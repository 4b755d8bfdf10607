#pragma once

// The one queue of the agent stores' whole-file writes ("vorlix.agent-session.writes"):
// chat files, the chat index, and the scheduled saves of the other agent
// stores (JSONFileStore::scheduleSave) run on it one after the other, in
// the order queued, each on copies taken on the main thread. Made on first
// use; lives as long as the process.

#include "base/SerialQueue.h"

namespace vorlix {

SerialQueue& agentSessionWritesQueue();

}  // namespace vorlix
