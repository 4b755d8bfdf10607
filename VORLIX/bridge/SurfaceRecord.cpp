/*
 * Converts a SurfaceRecord to and from JSON with one writer and one reader template. The overloads
 * at the end, which nlohmann finds by argument-dependent lookup, apply them to the plain and the
 * ordered JSON type. The plain type sorts its keys; the ordered one keeps the order of the
 * assignments.
 */
#include "bridge/SurfaceRecord.h"

namespace vorlix {

namespace {

template <class Json>
void writeRecord(Json& json, const SurfaceRecord& record) {
  json = Json::object();
  json["pwd"] = record.pwd ? Json(*record.pwd) : Json();
  json["uuid"] = record.uuid;
  // No title becomes "" and no flag becomes false, so such a record reads back with values instead
  // of none.
  json["title"] = record.title.value_or("");
  json["isUserSetTitle"] = record.isUserSetTitle.value_or(false);
  if (record.claudeSessionId) json["claudeSessionId"] = *record.claudeSessionId;
  if (record.claudeSessionCwd) json["claudeSessionCwd"] = *record.claudeSessionCwd;
}

// Absent is none; present must have the type, or reading throws.
template <class T, class Json>
std::optional<T> optionalValue(const Json& json, const char* key) {
  const auto found = json.find(key);
  if (found == json.end()) return std::nullopt;
  return found->template get<T>();
}

template <class Json>
void readRecord(const Json& json, SurfaceRecord& record) {
  // at() throws for a missing key and for JSON that is no object.
  const Json& pwd = json.at("pwd");
  record.pwd = pwd.is_null() ? std::nullopt : std::optional(pwd.template get<std::string>());
  record.uuid = json.at("uuid").template get<std::string>();
  record.title = optionalValue<std::string>(json, "title");
  record.isUserSetTitle = optionalValue<bool>(json, "isUserSetTitle");
  record.claudeSessionId = optionalValue<std::string>(json, "claudeSessionId");
  record.claudeSessionCwd = optionalValue<std::string>(json, "claudeSessionCwd");
}

}  // namespace

void to_json(nlohmann::json& json, const SurfaceRecord& record) { writeRecord(json, record); }
void to_json(nlohmann::ordered_json& json, const SurfaceRecord& record) { writeRecord(json, record); }
void from_json(const nlohmann::json& json, SurfaceRecord& record) { readRecord(json, record); }
void from_json(const nlohmann::ordered_json& json, SurfaceRecord& record) { readRecord(json, record); }

}  // namespace vorlix
