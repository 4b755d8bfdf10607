/*
 * Converts the two chat roles to and from their stored text. Decoding compares against the same
 * function that encoding uses, so each name is spelled in one place.
 */
#include "agent/model/AgentRole.h"

#include <string>

#include <nlohmann/json.hpp>

#include "agent/model/RecordFields.h"

namespace vorlix {

std::string_view rawValue(AgentRole role) {
  switch (role) {
    case AgentRole::user:
      return "user";
    case AgentRole::assistant:
      return "assistant";
  }
  // Reached only by a value that is no enumerator; the function still has to return something.
  return "user";
}

std::optional<AgentRole> agentRoleFromRaw(std::string_view raw) {
  for (const AgentRole role : {AgentRole::user, AgentRole::assistant}) {
    // The match is exact, so "User" finds no role.
    if (rawValue(role) == raw) return role;
  }
  return std::nullopt;
}

void to_json(nlohmann::json& json, AgentRole role) { json = std::string(rawValue(role)); }

void from_json(const nlohmann::json& json, AgentRole& role) {
  const std::string raw = record_fields::Value<std::string>::read(json);
  const std::optional<AgentRole> known = agentRoleFromRaw(raw);
  if (!known) throw nlohmann::json::type_error::create(302, "no role is named \"" + raw + "\"", &json);
  role = *known;
}

}  // namespace vorlix
