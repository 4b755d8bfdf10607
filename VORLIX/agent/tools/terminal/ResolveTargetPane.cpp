#include "agent/tools/AgentToolRunner.h"
#include "agent/tools/ToolInput.h"
#include "agent/tools/terminal/AgentTerminalTargeting.h"
#include "agent/tools/terminal/SurfaceTerminalPane.h"

namespace vorlix {

// Targeting first; arguments it leaves open go to the context's pane host,
// by the call's "pane_id".
std::shared_ptr<TerminalPane> AgentToolRunner::resolveTargetPane(const nlohmann::json& input,
                                                                 const AgentToolContext& context) {
  AgentTerminalTargeting::SurfaceResolution target = AgentTerminalTargeting::resolveSurface(input);
  switch (target.resolution.kind) {
    case AgentTerminalTargeting::Resolution::Kind::pane:
      return SurfaceTerminalPane::of(target.surface);
    case AgentTerminalTargeting::Resolution::Kind::failure:
      return nullptr;
    case AgentTerminalTargeting::Resolution::Kind::legacy:
      break;
  }
  return context.surfaceForPaneId(toolInputString(input, "pane_id"));
}

}  // namespace vorlix
