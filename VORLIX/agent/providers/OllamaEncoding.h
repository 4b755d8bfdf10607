#pragma once

// The conversation and its tools in the native Ollama chat form: role-tagged
// message entries, tool entries with schemas simplified for small local
// models, and the guidance that keeps those models from calling tools for a
// greeting. Pure functions on JSON values.

#include <span>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "agent/providers/AnthropicMessage.h"
#include "agent/providers/LLMSystemBlock.h"

namespace vorlix {

class OllamaClient {
 public:
  static constexpr std::string_view smallModelToolGuidance =
      "Only call a tool when the user's request needs one. For greetings, conversation, or questions you can answer "
      "directly, reply in plain text with no JSON.";

  // A system entry of the joined system text when there is one, then the
  // messages: assistant text with its calls, tool results as "tool" entries
  // (the rest of their message dropped), user text. Images, thinking and
  // provider-native parts are not sent.
  static std::vector<nlohmann::json> nativeMessages(std::span<const LLMSystemBlock> blocks,
                                                    std::span<const AnthropicMessage> messages);
  static nlohmann::json toolJSON(const AnthropicToolDef& tool);
  // A copy whose "type" lists become one type (the first that is not
  // "null"), in the schema and in its "properties", "items" and
  // "additionalProperties" below; every other key is passed as it is.
  static nlohmann::json schemaForOllama(const nlohmann::json& schema);
  // The guidance appended to a leading system entry, or a system entry of
  // its own in front.
  static std::vector<nlohmann::json> addToolGuidance(std::vector<nlohmann::json> messages);
};

}  // namespace vorlix
