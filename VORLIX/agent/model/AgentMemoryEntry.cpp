/*
 * Maps a memory entry to a JSON object and back; both directions spell the keys out, so a key
 * renamed in one must be renamed in the other.
 */
#include "agent/model/AgentMemoryEntry.h"

#include "agent/model/RecordFields.h"

namespace vorlix {

using namespace record_fields;

void to_json(nlohmann::json& json, const AgentMemoryEntry& entry) {
  // Drops whatever the target held, leaving only the keys below.
  json = nlohmann::json::object();
  put(json, "id", entry.id);
  put(json, "name", entry.name);
  put(json, "description", entry.description);
  put(json, "type", entry.type);
  put(json, "body", entry.body);
  put(json, "projectId", entry.projectId);
  put(json, "createdAt", entry.createdAt);
  put(json, "updatedAt", entry.updatedAt);
}

void from_json(const nlohmann::json& json, AgentMemoryEntry& entry) {
  requireObject(json);
  entry.id = required<UUID>(json, "id");
  entry.name = required<std::string>(json, "name");
  entry.description = required<std::string>(json, "description");
  entry.type = required<AgentMemoryType>(json, "type");
  entry.body = required<std::string>(json, "body");
  // The one key that may be missing, as global entries are written without it.
  entry.projectId = optional<UUID>(json, "projectId");
  entry.createdAt = required<Date>(json, "createdAt");
  entry.updatedAt = required<Date>(json, "updatedAt");
}

}  // namespace vorlix
