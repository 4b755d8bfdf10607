/*
 * Turns a chat message into a JSON object and back, one key per field. Both directions go through
 * the helpers of record_fields, which decide how an absent value is treated, and a key has to be
 * spelled the same in both functions.
 */
#include "agent/model/AgentMessage.h"

#include "agent/model/RecordFields.h"

namespace vorlix {

using namespace record_fields;

void to_json(nlohmann::json& json, const AgentMessage& message) {
  // Starts from an empty object, so nothing the caller's value held before is left among the keys.
  json = nlohmann::json::object();
  put(json, "id", message.id);
  put(json, "role", message.role);
  put(json, "text", message.text);
  put(json, "toolCalls", message.toolCalls);
  put(json, "timestamp", message.timestamp);
  put(json, "author", message.author);
  put(json, "isSynthetic", message.isSynthetic);
  put(json, "isProvisional", message.isProvisional);
  put(json, "imagePaths", message.imagePaths);
  put(json, "filePaths", message.filePaths);
  put(json, "interruptedAt", message.interruptedAt);
  put(json, "notices", message.notices);
  put(json, "thinking", message.thinking);
  put(json, "serverBlocks", message.serverBlocks);
  put(json, "citations", message.citations);
  put(json, "textBreaks", message.textBreaks);
}

void from_json(const nlohmann::json& json, AgentMessage& message) {
  requireObject(json);
  // Fields are assigned as they are read, so a failure part way leaves the message half filled; a
  // caller should use it only when the call returns.
  message.id = required<UUID>(json, "id");
  message.role = required<AgentRole>(json, "role");
  message.text = required<std::string>(json, "text");
  message.toolCalls = required<std::vector<AgentToolCall>>(json, "toolCalls");
  message.timestamp = required<Date>(json, "timestamp");
  // From here on a key may be missing. A field added later belongs in this group, or messages
  // stored without it no longer decode.
  message.author = optional<std::string>(json, "author");
  message.isSynthetic = optional<bool>(json, "isSynthetic");
  message.isProvisional = optional<bool>(json, "isProvisional");
  message.imagePaths = optional<std::vector<std::string>>(json, "imagePaths");
  message.filePaths = optional<std::vector<std::string>>(json, "filePaths");
  message.interruptedAt = optional<Date>(json, "interruptedAt");
  message.notices = optional<std::vector<std::string>>(json, "notices");
  message.thinking = optional<std::vector<AgentThinkingBlock>>(json, "thinking");
  message.serverBlocks = optional<std::vector<AgentServerBlock>>(json, "serverBlocks");
  message.citations = optional<std::vector<AgentCitation>>(json, "citations");
  message.textBreaks = optional<std::vector<std::int64_t>>(json, "textBreaks");
}

}  // namespace vorlix
