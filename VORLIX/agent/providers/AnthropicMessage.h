#pragma once

// The provider-neutral request records every client encodes into its own
// wire format: messages of content blocks, and the tools offered.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "agent/model/AgentCitation.h"
#include "agent/model/AgentRole.h"
#include "agent/model/AgentServerBlock.h"
#include "agent/model/AgentThinkingBlock.h"

namespace vorlix {

struct AnthropicTextBlock {
  std::string text;
  friend bool operator==(const AnthropicTextBlock&, const AnthropicTextBlock&) = default;
};
// A tool call the model made; `decodedInput`, when present, is `inputJSON`
// already parsed and is preferred when encoding.
struct AnthropicToolUseBlock {
  std::string id;
  std::string name;
  std::string inputJSON;
  std::optional<nlohmann::json> decodedInput;
  friend bool operator==(const AnthropicToolUseBlock&, const AnthropicToolUseBlock&) = default;
};
struct AnthropicToolResultBlock {
  std::string toolUseId;
  std::string content;
  bool isError = false;
  std::vector<std::string> imagePaths;
  friend bool operator==(const AnthropicToolResultBlock&, const AnthropicToolResultBlock&) = default;
};
struct AnthropicImageBlock {
  std::string path;
  friend bool operator==(const AnthropicImageBlock&, const AnthropicImageBlock&) = default;
};

using AnthropicContentBlock =
    std::variant<AnthropicTextBlock, AnthropicToolUseBlock, AnthropicToolResultBlock, AnthropicImageBlock>;

// The provider-native parts of an assistant reply, kept so it can be resent
// exactly; positions count UTF-16 code units of `text`.
struct AgentNativeReply {
  std::string text;
  std::vector<AgentServerBlock> serverBlocks;
  std::vector<AgentCitation> citations;
  std::vector<std::int64_t> textBreaks;
  friend bool operator==(const AgentNativeReply&, const AgentNativeReply&) = default;
};

struct AnthropicMessage {
  AgentRole role = AgentRole::user;
  std::vector<AnthropicContentBlock> blocks;
  std::vector<AgentThinkingBlock> thinking;
  std::optional<AgentNativeReply> native;
  friend bool operator==(const AnthropicMessage&, const AnthropicMessage&) = default;
};

struct AnthropicToolDef {
  // Eager definitions go with every request; deferred ones are found by the
  // provider's tool search.
  enum class Loading : std::uint8_t { eager, deferred, deferredLoaded };

  std::string name;
  std::string description;
  nlohmann::json inputSchema = nlohmann::json::object();
  Loading loading = Loading::eager;
  friend bool operator==(const AnthropicToolDef&, const AnthropicToolDef&) = default;
};

}  // namespace vorlix
