/*
 * Registers a callback that, once a project is removed, fetches the store and either erases the
 * project's memories or makes them global, as the history flag says.
 */
#include "agent/model/AgentMemoryRemovalStep.h"

#include <utility>

namespace vorlix {

void installAgentMemoryRemovalStep(ProjectRemoval& removal, std::function<AgentMemoryStore&()> store) {
  removal.install(ProjectRemoval::Step::agentMemory,
                  [store = std::move(store)](const UUID& projectId, bool deleteHistory) {
                    if (deleteHistory) {
                      store().removeEntries(projectId);
                    } else {
                      store().detachEntries(projectId);
                    }
                  });
}

}  // namespace vorlix
