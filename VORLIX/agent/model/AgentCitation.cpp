/*
 * Makes citations from provider objects and converts them to and from stored records. The
 * provider's object is kept whole as text beside the fields lifted out of it, so members without a
 * field of their own survive. Records spell the cited text "citedText" where the provider has
 * "cited_text", so the two forms are not interchangeable.
 */
#include "agent/model/AgentCitation.h"

#include "agent/model/RecordFields.h"

namespace vorlix {

using namespace record_fields;

std::optional<AgentCitation> AgentCitation::fromProviderCitation(const nlohmann::json& object) {
  if (!object.is_object()) return std::nullopt;
  const std::optional<std::string> url = stringMember(object, "url");
  if (!url) return std::nullopt;
  AgentCitation citation;
  try {
    // The library's objects keep their keys sorted; text that is not UTF-8
    // does not serialise.
    citation.json = object.dump();
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
  citation.url = *url;
  citation.title = stringMember(object, "title");
  citation.citedText = stringMember(object, "cited_text");
  return citation;
}

void to_json(nlohmann::json& json, const AgentCitation& citation) {
  json = nlohmann::json::object();
  // Written as a string that contains JSON, not as a nested object; from_json() reads it back as a
  // string.
  put(json, "json", citation.json);
  put(json, "textStart", citation.textStart);
  put(json, "url", citation.url);
  put(json, "title", citation.title);
  put(json, "citedText", citation.citedText);
}

void from_json(const nlohmann::json& json, AgentCitation& citation) {
  requireObject(json);
  citation.json = required<std::string>(json, "json");
  citation.textStart = required<std::int64_t>(json, "textStart");
  citation.url = required<std::string>(json, "url");
  citation.title = optional<std::string>(json, "title");
  citation.citedText = optional<std::string>(json, "citedText");
}

}  // namespace vorlix
