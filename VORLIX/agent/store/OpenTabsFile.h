#pragma once

// agent/open_tabs.json: one JSON object whose "tabs" member maps each
// project key (a project id's text, or "global") to that project's open
// chat tabs: "openSessionIds", the chat ids in tab order, and
// "currentSessionId", the chat shown, left out when there is none. A file
// without "tabs", or with an entry without "openSessionIds", does not
// decode at all.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "base/UUID.h"

namespace vorlix {

struct SavedOpenTabs {
  std::vector<UUID> openSessionIds;
  std::optional<UUID> currentSessionId;

  friend bool operator==(const SavedOpenTabs&, const SavedOpenTabs&) = default;
};

void to_json(nlohmann::json& json, const SavedOpenTabs& tabs);
void from_json(const nlohmann::json& json, SavedOpenTabs& tabs);

struct OpenTabsFile {
  std::map<std::string, SavedOpenTabs> tabs;

  friend bool operator==(const OpenTabsFile&, const OpenTabsFile&) = default;
};

void to_json(nlohmann::json& json, const OpenTabsFile& file);
void from_json(const nlohmann::json& json, OpenTabsFile& file);

}  // namespace vorlix
