#pragma once

// The kind of an agent memory: about the user, feedback the user gave, a
// project, or reference material. Coded as "user", "feedback", "project" or
// "reference"; another text fails to decode.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace vorlix {

enum class AgentMemoryType : std::uint8_t { user, feedback, project, reference };

std::span<const AgentMemoryType> allAgentMemoryTypes();
std::string_view rawValue(AgentMemoryType type);
std::optional<AgentMemoryType> agentMemoryTypeFromRaw(std::string_view raw);
// The word of the memory index's group headings: "User", ...
std::string_view headingWord(AgentMemoryType type);

void to_json(nlohmann::json& json, AgentMemoryType type);
void from_json(const nlohmann::json& json, AgentMemoryType& type);

}  // namespace vorlix
