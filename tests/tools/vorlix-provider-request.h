#pragma once

// The request file of vorlix-provider stream: one turn in the
// provider-neutral records, and the printed form of each event.
//
//   {"system": [{"text", "cacheable", "webSearch": {"maxUses": N} | "off"}],
//    "tools": [{"name", "description", "inputSchema", "loading": "eager"|"deferred"|"deferredLoaded"}],
//    "messages": [{"role", "blocks": [...], "thinking": [{"text", "signature", "redactedData"}],
//                  "native": {"text", "serverBlocks", "citations", "textBreaks"}}],
//    "maxTokens": N, "thinkingBudget": N, "supportsVision": B, "contextWindow": N}
//
// with blocks {"type": "text", "text"}, {"type": "toolUse", "id", "name", "inputJSON"},
// {"type": "toolResult", "toolUseId", "content", "isError", "imagePaths"} and {"type": "image", "path"}.

#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "agent/model/AgentModel.h"
#include "agent/providers/AnthropicMessage.h"
#include "agent/providers/AnthropicStreamEvent.h"
#include "agent/providers/LLMSystemBlock.h"

struct ProviderRequest {
  std::vector<vorlix::LLMSystemBlock> blocks;
  std::vector<vorlix::AnthropicToolDef> tools;
  std::vector<vorlix::AnthropicMessage> messages;
  int maxTokens = 0;
  std::optional<int> thinkingBudget;
  std::optional<bool> supportsVision;
  std::optional<std::int64_t> contextWindow;

  // Throws the JSON library's error for a file of another shape.
  static ProviderRequest fromJSON(const nlohmann::json& json);
  // The model with the file's facts about it.
  vorlix::AgentModel applied(vorlix::AgentModel model) const;
};

// {"event": CASE, ...payload}
nlohmann::json eventJSON(const vorlix::AnthropicStreamEvent& event);
