#pragma once

// A source of tools outside the built-in registry. Main thread.

#include <string>
#include <string_view>
#include <vector>

#include "agent/providers/AnthropicMessage.h"
#include "agent/tools/AgentToolRunner.h"

namespace vorlix {

class AgentToolProvider {
 public:
  virtual ~AgentToolProvider() = default;

  // Added to the tools offered to models.
  virtual std::vector<AnthropicToolDef> toolDefinitions() = 0;
  virtual bool handles(std::string_view name) = 0;
  // Whether a call of the tool changes something.
  virtual bool requiresApproval(std::string_view name) = 0;
  // The argument text exactly as the caller passed it, undecoded, and the
  // caller's context unchanged; decoding is the provider's own task. Every
  // failure comes back as an error result.
  virtual Task<AgentToolRunner::Result> run(std::string name, std::string arguments, AgentToolContext context) = 0;
};

}  // namespace vorlix
