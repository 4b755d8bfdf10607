/*
 * Gives each form of the project settings file its JSON conversion. Strict reading lets the first
 * bad part throw, lenient reading catches failures entry by entry, and raw reading puts off typed
 * decoding altogether. The strict and raw forms share one writer; the lenient form has none, so it
 * serves for reading only.
 */
#include "agent/store/ProjectSettingsFiles.h"

#include "agent/model/RecordFields.h"
#include "agent/store/LenientDecodable.h"

namespace vorlix {

using namespace record_fields;

namespace {

// A missing, null or malformed member all come out as absent, so a caller that must tell them
// apart has to look at the key itself.
template <class T>
std::optional<T> decodedOrNothing(const nlohmann::json& json, const char* key) {
  try {
    return optional<T>(json, key);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// The strict and the raw file write alike, members that are absent left out.
template <class File>
void writeMembers(nlohmann::json& json, const File& file) {
  json = nlohmann::json::object();
  put(json, "global", file.global);
  put(json, "byProject", file.byProject);
  put(json, "ownedFields", file.ownedFields);
}

}  // namespace

void to_json(nlohmann::json& json, const ProjectSettingsFile& file) { writeMembers(json, file); }

void from_json(const nlohmann::json& json, ProjectSettingsFile& file) {
  requireObject(json);
  file.global = required<ProjectAgentSettings>(json, "global");
  file.byProject = required<std::map<std::string, ProjectAgentSettings>>(json, "byProject");
  file.ownedFields = optional<OwnedFieldLists>(json, "ownedFields");
}

void from_json(const nlohmann::json& json, LenientProjectSettingsFile& file) {
  requireObject(json);
  // Needed because the steps below only add: `emplace` would keep an older entry under the same
  // key, and old names would stay in `undecodable`.
  file = {};
  file.global = decodedOrNothing<ProjectAgentSettings>(json, "global");
  // A missing `global` is not an error, but one that is present and gave nothing is, a null
  // included.
  if (!file.global && json.contains("global")) file.undecodable.insert("global");
  if (const auto projects = json.find("byProject"); projects != json.end() && projects->is_object()) {
    for (const auto& [key, value] : projects->items()) {
      // The wrapper catches the failure, so a project with an unknown `mode` is noted by key and
      // the loop goes on to the next.
      std::optional<ProjectAgentSettings> settings = value.get<LenientDecodable<ProjectAgentSettings>>().value;
      if (settings) {
        file.byProject.emplace(key, std::move(*settings));
      } else {
        file.undecodable.insert(key);
      }
    }
  }
  // Decoded as one unit: a single malformed list leaves the whole map absent.
  file.ownedFields = decodedOrNothing<OwnedFieldLists>(json, "ownedFields");
}

void to_json(nlohmann::json& json, const RawProjectSettingsFile& file) { writeMembers(json, file); }

void from_json(const nlohmann::json& json, RawProjectSettingsFile& file) {
  requireObject(json);
  file.global = optional<AnyCodable>(json, "global");
  file.byProject = optional<std::map<std::string, AnyCodable>>(json, "byProject");
  file.ownedFields = optional<std::map<std::string, AnyCodable>>(json, "ownedFields");
}

}  // namespace vorlix
