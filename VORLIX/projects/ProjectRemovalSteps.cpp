#include "projects/ProjectRemovalSteps.h"

#include "terminal/agents/AgentManagerRegistry.h"
#include "terminal/session/SessionStore.h"
#include "terminal/sidebar/RecentFoldersStore.h"
#include "terminal/splits/SplitLayoutPresetStore.h"

namespace vorlix {

void installTerminalRemovalSteps(ProjectRemoval& removal, const TerminalRemovalStores& stores) {
  using Step = ProjectRemoval::Step;
  removal.install(Step::agents, [&agents = stores.agents](const UUID& id, bool) { agents.projectWasDeleted(id); });
  removal.install(Step::layoutPresets,
                  [&presets = stores.layoutPresets](const UUID& id, bool) { presets.removeProject(id); });
  removal.install(Step::terminalSessions,
                  [&sessions = stores.sessions](const UUID& id, bool) { sessions.forgetProject(id); });
  removal.install(Step::recentFolders,
                  [&recent = stores.recentFolders](const UUID& id, bool) { recent.detachProject(id); });
}

}  // namespace vorlix
