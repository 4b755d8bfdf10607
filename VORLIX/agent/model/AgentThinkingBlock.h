#pragma once

// One reasoning block of a reply: its text (empty when redacted), the
// provider's signature needed to send it back, and a redacted block's
// opaque data.

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace vorlix {

struct AgentThinkingBlock {
  std::string text;
  std::optional<std::string> signature;
  std::optional<std::string> redactedData;

  friend bool operator==(const AgentThinkingBlock&, const AgentThinkingBlock&) = default;

  // Whether it can go back to the provider: by non-empty redacted data when
  // it has any, else by a non-empty signature; the text is never looked at.
  bool isReplayable() const;
};

void to_json(nlohmann::json& json, const AgentThinkingBlock& block);
void from_json(const nlohmann::json& json, AgentThinkingBlock& block);

}  // namespace vorlix
