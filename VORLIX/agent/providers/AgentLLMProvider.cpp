/*
 * Forwards the short streamReply to the virtual one, so a client implements just the long form.
 */
#include "agent/providers/AgentLLMProvider.h"

#include "agent/providers/ProviderEventStream.h"

namespace vorlix {

// An override of the long form hides this overload in the derived class; calls through the base
// still find it.
ProviderEventStream AgentLLMProvider::streamReply(const AgentModel& model, const std::vector<LLMSystemBlock>& blocks,
                                                  const std::vector<AnthropicToolDef>& tools,
                                                  const std::vector<AnthropicMessage>& messages, int maxOutputTokens) {
  return streamReply(model, blocks, tools, messages, maxOutputTokens, 0, true);
}

}  // namespace vorlix
