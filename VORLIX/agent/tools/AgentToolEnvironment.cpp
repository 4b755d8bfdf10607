#include "agent/tools/AgentToolEnvironment.h"

#include "agent/tools/AgentToolContext.h"
#include "bridge/SurfaceViewModel.h"
#include "projects/AgentProjectEnvironment.h"
#include "terminal/windows/ProjectDirectory.h"

namespace vorlix {

AgentToolEnvironment AgentToolEnvironment::of(const AgentToolContext& context) {
  const std::shared_ptr<SurfaceViewModel> focused = context.focusedSurface();
  AgentToolEnvironment environment(context.resolvedPwd(),
                                   focused ? std::optional(focused->titleState.title.get()) : std::nullopt);
  environment.mode = context.mode;
  if (focused) environment.surfaceId = focused->id;
  environment.projectId = context.projectId;
  environment.workspaceId = context.workspaceId;
  environment.turnId = context.turnId;
  environment.sessionId = context.sessionId;
  const ProjectDirectory* const directory = ProjectDirectory::installed();
  environment.projectEnvironment = AgentProjectEnvironment::environment(
      context.projectId, directory ? directory->projects() : std::vector<TerminalProject>{});
  return environment;
}

}  // namespace vorlix
