#pragma once

// Where the spawn_subagent tool hands its task: the turn loop's sub-agent
// runner installs itself here. Until it does, none is installed and the tool
// answers that sub-agents are not available. Main thread.

#include <optional>
#include <set>
#include <string>

#include "agent/store/ProjectAgentSettings.h"
#include "agent/tools/AgentToolRunner.h"

namespace vorlix {

class AgentSubAgentRunner {
 public:
  virtual ~AgentSubAgentRunner() = default;

  // Runs a sub-agent's reply to its end within these limits; its outcome
  // is the tool's result.
  virtual Task<AgentToolRunner::Result> runSubAgent(std::string prompt, std::optional<std::string> persona,
                                                    std::optional<std::set<std::string>> allowedTools,
                                                    ProjectAgentSettings settings, AgentToolContext context) = 0;

  // None until a runner is installed. The caller keeps it alive while it is.
  static AgentSubAgentRunner* installed();
  static void install(AgentSubAgentRunner* runner);
};

}  // namespace vorlix
