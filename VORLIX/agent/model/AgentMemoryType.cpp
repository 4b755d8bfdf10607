/*
 * Translates memory types to their stored texts and heading words and back. One table indexed by
 * the enum's value gives the words, a search over the list of all types finds the type of a text,
 * and the JSON functions are built on these two.
 */
#include "agent/model/AgentMemoryType.h"

#include <array>
#include <string>

#include "agent/model/RecordFields.h"

namespace vorlix {

namespace {

struct TypeNames {
  std::string_view raw;
  std::string_view heading;
};

// Rows stand in the order of the enumerators, because the type's number is the index: project is 2
// and finds the third row. A new type needs a row here and a place in all_types, or its text is
// not found.
constexpr std::array<TypeNames, 4> type_names{{
    {"user", "User"},
    {"feedback", "Feedback"},
    {"project", "Project"},
    {"reference", "Reference"},
}};

constexpr std::array<AgentMemoryType, 4> all_types{AgentMemoryType::user, AgentMemoryType::feedback,
                                                   AgentMemoryType::project, AgentMemoryType::reference};

}  // namespace

std::span<const AgentMemoryType> allAgentMemoryTypes() { return all_types; }

std::string_view rawValue(AgentMemoryType type) { return type_names[static_cast<std::size_t>(type)].raw; }

std::string_view headingWord(AgentMemoryType type) { return type_names[static_cast<std::size_t>(type)].heading; }

std::optional<AgentMemoryType> agentMemoryTypeFromRaw(std::string_view raw) {
  for (const AgentMemoryType type : all_types) {
    if (rawValue(type) == raw) return type;
  }
  return std::nullopt;
}

void to_json(nlohmann::json& json, AgentMemoryType type) { json = std::string(rawValue(type)); }

void from_json(const nlohmann::json& json, AgentMemoryType& type) {
  const std::string raw = record_fields::Value<std::string>::read(json);
  const std::optional<AgentMemoryType> known = agentMemoryTypeFromRaw(raw);
  if (!known) throw nlohmann::json::type_error::create(302, "no memory type is named \"" + raw + "\"", &json);
  type = *known;
}

}  // namespace vorlix
