#pragma once

// The tools of outbound MCP servers as one tool provider. Outbound servers
// are not in this build: the shared provider claims no name and offers no
// definitions; an unknown route needs approval.

#include "agent/tools/AgentToolProvider.h"

namespace vorlix {

class AgentMCPProvider final : public AgentToolProvider {
 public:
  static const std::shared_ptr<AgentMCPProvider>& shared();

  std::vector<AnthropicToolDef> toolDefinitions() override { return {}; }
  bool handles(std::string_view) override { return false; }
  bool requiresApproval(std::string_view) override { return true; }
  Task<AgentToolRunner::Result> run(std::string name, std::string arguments, AgentToolContext context) override;
};

}  // namespace vorlix
