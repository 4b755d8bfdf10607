#pragma once

// The memory store's step in a project's removal: the project's memories go
// with its chats when the user deletes its agent history, else they stay as
// global ones. Installed at launch; the store is reached only when a
// project is removed.

#include <functional>

#include "agent/model/AgentMemoryStore.h"
#include "projects/ProjectRemoval.h"

namespace vorlix {

void installAgentMemoryRemovalStep(ProjectRemoval& removal,
                                   std::function<AgentMemoryStore&()> store = &AgentMemoryStore::shared);

}  // namespace vorlix
