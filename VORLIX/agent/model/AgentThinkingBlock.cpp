/*
 * Converts a reasoning block to and from its JSON record and tells from its stored fields whether
 * it can be sent back.
 */
#include "agent/model/AgentThinkingBlock.h"

#include "agent/model/RecordFields.h"

namespace vorlix {

using namespace record_fields;

bool AgentThinkingBlock::isReplayable() const {
  // Redacted data that is present but empty ends the check here, even when the block also has a
  // signature.
  if (redactedData) return !redactedData->empty();
  return signature && !signature->empty();
}

void to_json(nlohmann::json& json, const AgentThinkingBlock& block) {
  json = nlohmann::json::object();
  put(json, "text", block.text);
  put(json, "signature", block.signature);
  put(json, "redactedData", block.redactedData);
}

void from_json(const nlohmann::json& json, AgentThinkingBlock& block) {
  requireObject(json);
  block.text = required<std::string>(json, "text");
  block.signature = optional<std::string>(json, "signature");
  block.redactedData = optional<std::string>(json, "redactedData");
}

}  // namespace vorlix
