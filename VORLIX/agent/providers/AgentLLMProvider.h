#pragma once

// The contract of a provider client, so that the turn loop, the fallback
// chain, sub-agents and the planner hold a client without knowing which one.
// The model, message, tool-definition, stream and failure types are the
// provider clients'; they are only named here.

#include <expected>
#include <string>
#include <vector>

#include "agent/providers/AgentCredentialSource.h"
#include "agent/providers/AgentProviderID.h"
#include "agent/providers/LLMSystemBlock.h"
#include "base/Task.h"

namespace vorlix {

struct AgentModel;
struct AnthropicToolDef;
struct AnthropicMessage;
class ProviderEventStream;
class AgentFailure;

class AgentLLMProvider {
 public:
  virtual ~AgentLLMProvider() = default;

  virtual AgentProviderID providerID() const = 0;
  virtual AgentCredentialSource credentialSource() const = 0;

  // Starts one streamed request and returns at once its event stream, which
  // ends normally or with the request's failure. The retry-notice sink is
  // the task-local bound where this is called, read at the call.
  virtual ProviderEventStream streamReply(const AgentModel& model, const std::vector<LLMSystemBlock>& blocks,
                                          const std::vector<AnthropicToolDef>& tools,
                                          const std::vector<AnthropicMessage>& messages, int maxOutputTokens,
                                          int thinkingBudget, bool thinkingOff) = 0;
  // The same with a thinking budget of 0 and thinking switched off.
  ProviderEventStream streamReply(const AgentModel& model, const std::vector<LLMSystemBlock>& blocks,
                                  const std::vector<AnthropicToolDef>& tools,
                                  const std::vector<AnthropicMessage>& messages, int maxOutputTokens);

  // One completion without streaming, for side calls; a failure is the
  // client's error unchanged.
  virtual Task<std::expected<std::string, AgentFailure>> sendOnce(AgentModel model, std::string system,
                                                                  std::string user, int maxOutputTokens) = 0;
};

}  // namespace vorlix
