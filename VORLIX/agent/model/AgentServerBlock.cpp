/*
 * Reads single facts out of a provider block kept as JSON text. Each accessor first checks the
 * block's type, then parses the text anew and looks up its members, so nothing is cached and a
 * type that does not fit costs no parsing. Text that is no object becomes a null value, which the
 * lookups turn into an absent result. Coding the record itself leaves that text unparsed.
 */
#include "agent/model/AgentServerBlock.h"

#include <algorithm>

#include "agent/model/RecordFields.h"

namespace vorlix {

using namespace record_fields;

namespace {

constexpr std::string_view tool_use = "server_tool_use";
constexpr std::string_view search_result = "web_search_tool_result";

// The block's object, or null when its text is not one.
nlohmann::json blockObject(const std::string& text) { return parsedObject(text).value_or(nlohmann::json()); }

}  // namespace

std::optional<std::string> AgentServerBlock::toolUseId() const {
  if (type != tool_use) return std::nullopt;
  return stringMember(blockObject(json), "id");
}

std::optional<std::string> AgentServerBlock::resultToolUseId() const {
  // Any type but a tool use is taken as a result, so results of tools other than web search are
  // covered too.
  if (type == tool_use) return std::nullopt;
  return stringMember(blockObject(json), "tool_use_id");
}

std::optional<std::string> AgentServerBlock::webSearchQuery() const {
  if (type != tool_use) return std::nullopt;
  const nlohmann::json object = blockObject(json);
  // An absent name also differs from the text, so unparsable blocks end here.
  if (stringMember(object, "name") != "web_search") return std::nullopt;
  const auto input = object.find("input");
  return input == object.end() ? std::nullopt : stringMember(*input, "query");
}

std::optional<std::vector<AgentServerBlock::SearchResult>> AgentServerBlock::webSearchResults() const {
  if (type != search_result) return std::nullopt;
  const nlohmann::json object = blockObject(json);
  if (!object.is_object()) return std::nullopt;
  const auto content = object.find("content");
  if (content == object.end() || !content->is_array()) return std::nullopt;
  // One entry that is no object makes the whole list absent, whereas an entry without a "url" is
  // merely skipped below. An empty array passes and gives a present, empty list.
  if (!std::ranges::all_of(*content, [](const nlohmann::json& entry) { return entry.is_object(); })) {
    return std::nullopt;
  }
  std::vector<SearchResult> results;
  for (const nlohmann::json& entry : *content) {
    const std::optional<std::string> url = stringMember(entry, "url");
    if (!url) continue;
    results.push_back({stringMember(entry, "title").value_or(*url), *url});
  }
  return results;
}

std::optional<std::string> AgentServerBlock::webSearchErrorCode() const {
  if (type != search_result) return std::nullopt;
  const nlohmann::json object = blockObject(json);
  if (!object.is_object()) return std::nullopt;
  const auto content = object.find("content");
  // A successful search has an array as "content", a failed one an object, so a block yields
  // either results or a code.
  return content == object.end() ? std::nullopt : stringMember(*content, "error_code");
}

void to_json(nlohmann::json& json, const AgentServerBlock& block) {
  json = nlohmann::json::object();
  put(json, "type", block.type);
  // Written as a string, not as a nested object, so the provider's text comes back character for
  // character.
  put(json, "json", block.json);
  put(json, "textOffset", block.textOffset);
}

// All three keys are required. The inner text is not checked here, so a block whose "json" does
// not parse still loads.
void from_json(const nlohmann::json& json, AgentServerBlock& block) {
  requireObject(json);
  block.type = required<std::string>(json, "type");
  block.json = required<std::string>(json, "json");
  block.textOffset = required<std::int64_t>(json, "textOffset");
}

}  // namespace vorlix
