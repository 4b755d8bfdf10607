#pragma once

// One block of the system prompt, in the order the blocks are sent, and the
// chat context of the request that (at least) one block carries.

#include <optional>
#include <span>
#include <string>

#include "agent/providers/AgentWebSearchMode.h"
#include "base/UUID.h"

namespace vorlix {

struct LLMChatContext {
  UUID sessionId;
  // The chat runs read-only.
  bool readOnly = false;
  // Absent until the turn loop sets it for the request.
  std::optional<AgentWebSearchMode> webSearch;

  friend bool operator==(const LLMChatContext&, const LLMChatContext&) = default;
};

struct LLMSystemBlock {
  std::string text;
  // The provider may cache the prompt up to and including this block.
  bool cacheable = false;
  std::optional<LLMChatContext> chat;

  friend bool operator==(const LLMSystemBlock&, const LLMSystemBlock&) = default;

  // The context of the first block that has one.
  static std::optional<LLMChatContext> firstChatContext(std::span<const LLMSystemBlock> blocks);
  // Every text joined with "\n\n", an empty one included, then trimmed of
  // white space and line breaks at both ends; none when nothing is left. For
  // clients that take one system text; the cacheable flags are dropped.
  static std::optional<std::string> joinedText(std::span<const LLMSystemBlock> blocks);
};

}  // namespace vorlix
