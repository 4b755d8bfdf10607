#pragma once

// Who speaks in a chat message, coded as "user" or "assistant"; there is
// no third role, and any other text fails to decode.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace vorlix {

enum class AgentRole : std::uint8_t { user, assistant };

std::string_view rawValue(AgentRole role);
std::optional<AgentRole> agentRoleFromRaw(std::string_view raw);

void to_json(nlohmann::json& json, AgentRole role);
void from_json(const nlohmann::json& json, AgentRole& role);

}  // namespace vorlix

template <>
struct std::hash<vorlix::AgentRole> {
  std::size_t operator()(vorlix::AgentRole role) const noexcept {
    return std::hash<std::string_view>()(vorlix::rawValue(role));
  }
};
