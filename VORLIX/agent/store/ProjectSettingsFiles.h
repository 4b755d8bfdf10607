#pragma once

// The three forms of agent/projects.json, one JSON object with the global
// settings under "global", each project's stored settings under its id's
// text in "byProject", and the names each project owns under the same key
// in "ownedFields". Other top-level keys are neither read nor written.
//
// The strict form fails on any bad part. The lenient one keeps what
// decodes and names the entries that did not in `undecodable` ("global" or
// a project key). The raw one carries every entry as untyped JSON, so that
// a merge can replace some entries and keep all others as they were.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "agent/store/ProjectAgentSettings.h"
#include "base/AnyCodable.h"

namespace vorlix {

// Project key to owned names.
using OwnedFieldLists = std::map<std::string, std::vector<std::string>>;

struct ProjectSettingsFile {
  ProjectAgentSettings global;
  std::map<std::string, ProjectAgentSettings> byProject;
  // Omitted when absent.
  std::optional<OwnedFieldLists> ownedFields;
};

void to_json(nlohmann::json& json, const ProjectSettingsFile& file);
void from_json(const nlohmann::json& json, ProjectSettingsFile& file);

// Fails only on bytes that are not one JSON object.
struct LenientProjectSettingsFile {
  std::optional<ProjectAgentSettings> global;
  std::map<std::string, ProjectAgentSettings> byProject;
  std::optional<OwnedFieldLists> ownedFields;
  // Not part of the JSON.
  std::set<std::string> undecodable;
};

void from_json(const nlohmann::json& json, LenientProjectSettingsFile& file);

// Fails on bytes that are not one JSON object, or whose "byProject" or
// "ownedFields" is there but no object.
struct RawProjectSettingsFile {
  std::optional<AnyCodable> global;
  std::optional<std::map<std::string, AnyCodable>> byProject;
  std::optional<std::map<std::string, AnyCodable>> ownedFields;
};

void to_json(nlohmann::json& json, const RawProjectSettingsFile& file);
void from_json(const nlohmann::json& json, RawProjectSettingsFile& file);

}  // namespace vorlix
