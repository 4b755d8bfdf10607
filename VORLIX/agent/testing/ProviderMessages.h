#pragma once

// Request messages for tests of the provider clients, the fields a case
// leaves out empty.

#include <optional>
#include <utility>
#include <vector>

#include "agent/providers/AnthropicMessage.h"

namespace vorlix::testing {

inline AnthropicMessage providerMessage(AgentRole role, std::vector<AnthropicContentBlock> blocks,
                                        std::vector<AgentThinkingBlock> thinking = {},
                                        std::optional<AgentNativeReply> native = std::nullopt) {
  return AnthropicMessage{role, std::move(blocks), std::move(thinking), std::move(native)};
}

}  // namespace vorlix::testing
