/*
 * Converts the open tabs to and from JSON, with the file's map leaving each project's entry to the
 * `SavedOpenTabs` functions. nlohmann finds these functions by argument-dependent lookup, so they
 * must stay in the namespace of their types.
 */
#include "agent/store/OpenTabsFile.h"

#include "agent/model/RecordFields.h"

namespace vorlix {

void to_json(nlohmann::json& json, const SavedOpenTabs& tabs) {
  nlohmann::json open = nlohmann::json::array();
  for (const UUID& id : tabs.openSessionIds) open.push_back(record_fields::written(id));
  json = nlohmann::json::object({{"openSessionIds", std::move(open)}});
  // Written only when set, so having no current chat gives no key rather than a null.
  if (tabs.currentSessionId) json["currentSessionId"] = record_fields::written(*tabs.currentSessionId);
}

void from_json(const nlohmann::json& json, SavedOpenTabs& tabs) {
  record_fields::requireObject(json);
  tabs.openSessionIds = record_fields::required<std::vector<UUID>>(json, "openSessionIds");
  tabs.currentSessionId = record_fields::optional<UUID>(json, "currentSessionId");
}

void to_json(nlohmann::json& json, const OpenTabsFile& file) {
  json = nlohmann::json::object();
  record_fields::put(json, "tabs", file.tabs);
}

void from_json(const nlohmann::json& json, OpenTabsFile& file) {
  record_fields::requireObject(json);
  file.tabs = record_fields::required<std::map<std::string, SavedOpenTabs>>(json, "tabs");
}

}  // namespace vorlix
