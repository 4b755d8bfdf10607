#pragma once

// A citation of a reply's text: the provider's citation object as JSON text
// with sorted keys, and the UTF-16 position in the message text at which
// the text block carrying it begins.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace vorlix {

struct AgentCitation {
  std::string json;
  std::int64_t textStart = 0;
  std::string url;
  std::optional<std::string> title = std::nullopt;
  std::optional<std::string> citedText = std::nullopt;

  friend bool operator==(const AgentCitation&, const AgentCitation&) = default;

  // From a "citations_delta" event's citation: none without a string
  // "url", or when the object does not serialise; `textStart` 0 until the
  // turn loop places it, "cited_text" as `citedText`.
  static std::optional<AgentCitation> fromProviderCitation(const nlohmann::json& object);
};

void to_json(nlohmann::json& json, const AgentCitation& citation);
void from_json(const nlohmann::json& json, AgentCitation& citation);

}  // namespace vorlix
