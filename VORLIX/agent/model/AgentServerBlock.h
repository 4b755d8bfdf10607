#pragma once

// A content block the provider produced itself (a server-side tool use or
// its result), kept verbatim as JSON text with the UTF-16 position in the
// message text at which it occurred. The derived values parse the text and
// never fail: bad JSON only makes them absent.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace vorlix {

struct AgentServerBlock {
  // The block's "type": "server_tool_use", "web_search_tool_result", ...
  std::string type;
  std::string json;
  std::int64_t textOffset = 0;

  friend bool operator==(const AgentServerBlock&, const AgentServerBlock&) = default;

  struct SearchResult {
    std::string title;
    std::string url;
    friend bool operator==(const SearchResult&, const SearchResult&) = default;
  };

  // A tool use's "id".
  std::optional<std::string> toolUseId() const;
  // A result's "tool_use_id": the tool use it answers.
  std::optional<std::string> resultToolUseId() const;
  // A "web_search" tool use's "query" inside its "input".
  std::optional<std::string> webSearchQuery() const;
  // A search result's entries with a "url", titled by their url when they
  // have no "title"; absent unless "content" is an array of objects.
  std::optional<std::vector<SearchResult>> webSearchResults() const;
  // A failed search's "error_code", when "content" is an object.
  std::optional<std::string> webSearchErrorCode() const;
};

void to_json(nlohmann::json& json, const AgentServerBlock& block);
void from_json(const nlohmann::json& json, AgentServerBlock& block);

}  // namespace vorlix
