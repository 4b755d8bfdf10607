#include "agent/store/OpenTabsFile.h"

#include "agent/model/RecordFields.h"

namespace vorlix {

using namespace record_fields;

void to_json(nlohmann::json& json, const SavedOpenTabs& tabs) {
  nlohmann::json open = nlohmann::json::array();
  for (const UUID& id : tabs.openSessionIds) open.push_back(written(id));
  json = nlohmann::json::object({{"openSessionIds", std::move(open)}});
  if (tabs.currentSessionId) json["currentSessionId"] = written(*tabs.currentSessionId);
}

void from_json(const nlohmann::json& json, SavedOpenTabs& tabs) {
  requireObject(json);
  tabs.openSessionIds = required<std::vector<UUID>>(json, "openSessionIds");
  tabs.currentSessionId = optional<UUID>(json, "currentSessionId");
}

void to_json(nlohmann::json& json, const OpenTabsFile& file) {
  json = nlohmann::json::object();
  put(json, "tabs", file.tabs);
}

void from_json(const nlohmann::json& json, OpenTabsFile& file) {
  requireObject(json);
  file.tabs = required<std::map<std::string, SavedOpenTabs>>(json, "tabs");
}

}  // namespace vorlix
