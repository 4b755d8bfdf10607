#pragma once

// One chat message: its text, its tool calls and, for a reply, the blocks
// the model sent besides its text. Positions inside `text` (text breaks,
// server-block offsets, citation starts, tool-call offsets) count UTF-16
// code units. Coded under the field names: required fields always, optional
// ones only when present (a present empty list as []); a missing or null
// optional reads as absent, a wrong type fails the message, unknown keys are
// ignored.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "agent/model/AgentCitation.h"
#include "agent/model/AgentRole.h"
#include "agent/model/AgentServerBlock.h"
#include "agent/model/AgentThinkingBlock.h"
#include "agent/model/AgentToolCall.h"
#include "base/Date.h"
#include "base/UUID.h"

namespace vorlix {

struct AgentMessage {
  UUID id;
  AgentRole role = AgentRole::user;
  std::string text;
  std::vector<AgentToolCall> toolCalls;
  Date timestamp = Date::now();
  // The pair-work author of a user message.
  std::optional<std::string> author;
  // A user-role message the application wrote itself.
  std::optional<bool> isSynthetic;
  // The quick answer a fast model writes while the full reply is prepared.
  std::optional<bool> isProvisional;
  std::optional<std::vector<std::string>> imagePaths;
  std::optional<std::vector<std::string>> filePaths;
  // When the application stopped while the reply was running.
  std::optional<Date> interruptedAt;
  std::optional<std::vector<std::string>> notices;
  std::optional<std::vector<AgentThinkingBlock>> thinking;
  std::optional<std::vector<AgentServerBlock>> serverBlocks;
  std::optional<std::vector<AgentCitation>> citations;
  // Where in `text` a new text block of the reply began.
  std::optional<std::vector<std::int64_t>> textBreaks;

  friend bool operator==(const AgentMessage&, const AgentMessage&) = default;
};

void to_json(nlohmann::json& json, const AgentMessage& message);
void from_json(const nlohmann::json& json, AgentMessage& message);

}  // namespace vorlix
