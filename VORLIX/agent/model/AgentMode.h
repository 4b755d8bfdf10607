#pragma once

// The posture in which an agent's tool calls run: normally, with commands
// echoed or staged instead of run, or read-only. Coded as "full", "dryRun"
// or "observe"; another text fails to decode.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace vorlix {

enum class AgentMode : std::uint8_t { full, dryRun, observe };

std::span<const AgentMode> allAgentModes();
std::string_view rawValue(AgentMode mode);
std::optional<AgentMode> agentModeFromRaw(std::string_view raw);
// The label of the sidebar's menus: "Full access", ...
std::string_view menuLabel(AgentMode mode);

void to_json(nlohmann::json& json, AgentMode mode);
void from_json(const nlohmann::json& json, AgentMode& mode);

}  // namespace vorlix
