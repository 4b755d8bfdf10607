#include "agent/tools/AgentToolName.h"

#include <array>
#include <unordered_map>

#include "agent/tools/AgentToolRunner.h"

namespace vorlix {
namespace {

constexpr std::array<std::string_view, 428> wire_names{
#define VORLIX_AGENT_TOOL(wire, identifier) #wire,
#include "agent/tools/AgentToolNames.inc"
#undef VORLIX_AGENT_TOOL
};

constexpr std::array<AgentToolName, wire_names.size()> all_names = [] {
  std::array<AgentToolName, wire_names.size()> names{};
  for (std::size_t index = 0; index < names.size(); ++index) names[index] = static_cast<AgentToolName>(index);
  return names;
}();

// The names the worktree tools had before they were renamed.
constexpr std::array<std::pair<std::string_view, std::string_view>, 7> legacy_aliases{{
    {"workspace_list", "worktree_list"},
    {"workspace_create", "worktree_create"},
    {"workspace_switch", "worktree_switch"},
    {"workspace_rename", "worktree_rename"},
    {"workspace_remove", "worktree_remove"},
    {"workspace_adopt", "worktree_adopt"},
    {"workspace_merge_cleanup", "worktree_merge_cleanup"},
}};

// Built on first use (thread-safe static), read only afterwards.
const std::unordered_map<std::string_view, AgentToolName>& namesByWire() {
  static const std::unordered_map<std::string_view, AgentToolName> table = [] {
    std::unordered_map<std::string_view, AgentToolName> built;
    for (const AgentToolName name : all_names) built.emplace(wireName(name), name);
    return built;
  }();
  return table;
}

}  // namespace

std::span<const AgentToolName> AgentToolNames::allCases() { return all_names; }

std::optional<AgentToolName> AgentToolNames::fromWireName(std::string_view wire) {
  const auto& table = namesByWire();
  const auto found = table.find(wire);
  if (found == table.end()) return std::nullopt;
  return found->second;
}

std::string_view wireName(AgentToolName name) { return wire_names[static_cast<std::size_t>(name)]; }

std::string AgentToolNames::canonicalName(std::string_view name) {
  for (const auto& [alias, current] : legacy_aliases) {
    if (alias == name) return std::string(current);
  }
  return std::string(name);
}

std::string displayName(AgentToolName name) {
  if (const AgentToolRunner::Entry* entry = AgentToolRunner::registryEntry(name)) return entry->displayName;
  return std::string(wireName(name));
}

bool requiresApproval(AgentToolName name) {
  const AgentToolRunner::Entry* entry = AgentToolRunner::registryEntry(name);
  return entry == nullptr || entry->requiresApproval;
}

}  // namespace vorlix
