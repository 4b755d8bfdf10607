#include "agent/tools/AgentToolRunner.h"
#include "agent/tools/ToolInput.h"

namespace vorlix {

// Until the calls name tabs, every call leaves the choice to the context's
// pane host, by its "pane_id".
std::shared_ptr<TerminalPane> AgentToolRunner::resolveTargetPane(const nlohmann::json& input,
                                                                 const AgentToolContext& context) {
  return context.surfaceForPaneId(toolInputString(input, "pane_id"));
}

}  // namespace vorlix
