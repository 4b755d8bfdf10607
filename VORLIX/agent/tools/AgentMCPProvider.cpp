/*
 * Makes the shared provider on first use, and answers every run with an error result naming the
 * tool, whatever the arguments.
 */
#include "agent/tools/AgentMCPProvider.h"

namespace vorlix {

const std::shared_ptr<AgentMCPProvider>& AgentMCPProvider::shared() {
  static const std::shared_ptr<AgentMCPProvider> provider = std::make_shared<AgentMCPProvider>();
  return provider;
}

Task<AgentToolRunner::Result> AgentMCPProvider::run(std::string name, std::string, AgentToolContext) {
  co_return AgentToolRunner::errorResult("Unknown tool: " + name);
}

}  // namespace vorlix
