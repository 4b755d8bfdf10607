/*
 * Maps each agent mode to its stored text and its menu label through one table indexed by the
 * enumerator's value. Decoding searches the same names in reverse, so writing and reading cannot
 * drift apart.
 */
#include "agent/model/AgentMode.h"

#include <array>
#include <string>

#include "agent/model/RecordFields.h"

namespace vorlix {

namespace {

struct ModeNames {
  std::string_view raw;
  std::string_view label;
};

// Rows must stand in enumerator order: `AgentMode::observe` has value 2 and so reads the third
// row.
constexpr std::array<ModeNames, 3> mode_names{{
    {"full", "Full access"},
    {"dryRun", "Dry run (echo commands)"},
    {"observe", "Observe (read-only)"},
}};

// Parsing walks this list, so a mode missing here could be written but not read back.
constexpr std::array<AgentMode, 3> all_modes{AgentMode::full, AgentMode::dryRun, AgentMode::observe};

}  // namespace

std::span<const AgentMode> allAgentModes() { return all_modes; }

std::string_view rawValue(AgentMode mode) { return mode_names[static_cast<std::size_t>(mode)].raw; }

std::string_view menuLabel(AgentMode mode) { return mode_names[static_cast<std::size_t>(mode)].label; }

std::optional<AgentMode> agentModeFromRaw(std::string_view raw) {
  for (const AgentMode mode : all_modes) {
    if (rawValue(mode) == raw) return mode;
  }
  return std::nullopt;
}

void to_json(nlohmann::json& json, AgentMode mode) { json = std::string(rawValue(mode)); }

void from_json(const nlohmann::json& json, AgentMode& mode) {
  const std::string raw = record_fields::Value<std::string>::read(json);
  const std::optional<AgentMode> known = agentModeFromRaw(raw);
  // Thrown before the assignment, so an unknown name leaves `mode` as it was.
  if (!known) throw nlohmann::json::type_error::create(302, "no agent mode is named \"" + raw + "\"", &json);
  mode = *known;
}

}  // namespace vorlix
