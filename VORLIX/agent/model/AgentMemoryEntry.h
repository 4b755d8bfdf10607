#pragma once

// One of the agent's memories: a short named note, global or bound to one
// project. Every key is required but "projectId", which a global entry
// leaves out.

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "agent/model/AgentMemoryType.h"
#include "base/Date.h"
#include "base/UUID.h"

namespace vorlix {

struct AgentMemoryEntry {
  UUID id;
  // The handle by which the entry is looked up and removed.
  std::string name;
  // The one line the memory index shows.
  std::string description;
  AgentMemoryType type = AgentMemoryType::project;
  std::string body;
  // Absent: global, seen by every project.
  std::optional<UUID> projectId = std::nullopt;
  Date createdAt = Date::now();
  // The sort key of listings.
  Date updatedAt = createdAt;

  friend bool operator==(const AgentMemoryEntry&, const AgentMemoryEntry&) = default;
};

void to_json(nlohmann::json& json, const AgentMemoryEntry& entry);
void from_json(const nlohmann::json& json, AgentMemoryEntry& entry);

}  // namespace vorlix
