/*
 * Binds four terminal stores to their steps of a project's removal. TerminalRemovalStores carries
 * a getter for each store, and installTerminalRemovalSteps moves each getter into the hook it
 * installs, so that ProjectRemoval::run later calls the getter and then the store it returns.
 */
#include "projects/ProjectRemovalSteps.h"

#include <utility>

#include "terminal/agents/AgentManagerRegistry.h"
#include "terminal/session/SessionStore.h"
#include "terminal/sidebar/RecentFoldersStore.h"
#include "terminal/splits/SplitLayoutPresetStore.h"

namespace vorlix {

TerminalRemovalStores TerminalRemovalStores::shared() {
  return {.agents = [] -> AgentManagerRegistry& { return AgentManagerRegistry::shared(); },
          .layoutPresets = [] -> SplitLayoutPresetStore& { return SplitLayoutPresetStore::shared(); },
          .sessions = [] -> SessionStore& { return SessionStore::shared(); },
          .recentFolders = [] -> RecentFoldersStore& { return RecentFoldersStore::shared(); }};
}

// The hooks ignore the history flag, so these stores forget the project whether or not its history
// is kept. Each getter must hold a callable, as the hooks call it unchecked.
void installTerminalRemovalSteps(ProjectRemoval& removal, TerminalRemovalStores stores) {
  using Step = ProjectRemoval::Step;
  removal.install(Step::agents, [agents = std::move(stores.agents)](const UUID& id, bool) {
    agents().projectWasDeleted(id);
  });
  removal.install(Step::layoutPresets, [presets = std::move(stores.layoutPresets)](const UUID& id, bool) {
    presets().removeProject(id);
  });
  removal.install(Step::terminalSessions, [sessions = std::move(stores.sessions)](const UUID& id, bool) {
    sessions().forgetProject(id);
  });
  removal.install(Step::recentFolders, [recent = std::move(stores.recentFolders)](const UUID& id, bool) {
    recent().detachProject(id);
  });
}

}  // namespace vorlix
