#pragma once

// The closed list of the agent's built-in tools, each known by its wire
// name: what models see and send, what outside clients call, and the key of
// the registry, the tool policy and stored tool calls. A case's position in
// `allAgentToolNames` identifies it; the enumeration itself is never written,
// only its wire name. Every function here reads tables built once and may be
// called from any thread, `displayName` and `requiresApproval` as far as the
// registry they read allows.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "agent/core/ToolPlatform.h"

namespace vorlix {

enum class AgentToolName : std::uint16_t {
#define VORLIX_AGENT_TOOL(wire, identifier) identifier,
#include "agent/tools/AgentToolNames.inc"
#undef VORLIX_AGENT_TOOL
};

namespace AgentToolNames {

// The 428 cases in declaration order.
std::span<const AgentToolName> allCases();
// The case of exactly that wire name: byte for byte, no trimming, no alias.
std::optional<AgentToolName> fromWireName(std::string_view wire);
// The current wire name for a legacy alias; any other text unchanged.
std::string canonicalName(std::string_view name);

}  // namespace AgentToolNames

std::string_view wireName(AgentToolName name);

// The registry entry's label and approval flag; the wire name and true for
// a case the registry holds no entry for.
std::string displayName(AgentToolName name);
bool requiresApproval(AgentToolName name);

// The platform class the tool needs of its host.
ToolPlatform platform(AgentToolName name);

}  // namespace vorlix

// By the wire name, so that sets keyed by tools behave like sets keyed by
// their names.
template <>
struct std::hash<vorlix::AgentToolName> {
  std::size_t operator()(vorlix::AgentToolName name) const noexcept {
    return std::hash<std::string_view>{}(vorlix::wireName(name));
  }
};
