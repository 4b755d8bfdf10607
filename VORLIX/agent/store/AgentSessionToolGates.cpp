/*
 * Decides whether a tool call may go ahead, from the grants held per session id. The gate method
 * reads the input's flag, records a grant if it is true, and then lets the call through or builds
 * an error answer. One table ties the flags to their input keys, and the lookups in both
 * directions as well as the answer's hint draw on it.
 */
#include "agent/store/AgentSessionToolGates.h"

#include <array>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace vorlix {

namespace {

using Flag = AgentSessionToolGates::Flag;

constexpr std::array<std::pair<Flag, std::string_view>, 3> flag_raw_values{{
    {Flag::allowEval, "allow_eval"},
    {Flag::allowInitScript, "allow_init_script"},
    {Flag::allowHandleEval, "allow_handle_eval"},
}};

// Only a JSON true counts: 1, "true", a missing key and input that is no object all give false.
// The type is tested before get<bool>, which throws on any other type.
bool holdsTrue(const nlohmann::json& input, std::string_view key) {
  if (!input.is_object()) return false;
  const auto found = input.find(key);
  return found != input.end() && found->is_boolean() && found->get<bool>();
}

}  // namespace

std::string_view AgentSessionToolGates::rawValue(Flag flag) {
  for (const auto& [each, raw] : flag_raw_values) {
    if (each == flag) return raw;
  }
  return {};
}

std::optional<Flag> AgentSessionToolGates::flagFromRaw(std::string_view raw) {
  for (const auto& [flag, each] : flag_raw_values) {
    if (each == raw) return flag;
  }
  return std::nullopt;
}

AgentSessionToolGates& AgentSessionToolGates::shared() {
  // Allocated once and not deleted, so the reference stays valid even while other statics are
  // destroyed at exit.
  static AgentSessionToolGates* const gates = new AgentSessionToolGates();
  return *gates;
}

void AgentSessionToolGates::grant(Flag flag, const std::optional<UUID>& sessionId) { flags[sessionId].insert(flag); }

bool AgentSessionToolGates::isGranted(Flag flag, const std::optional<UUID>& sessionId) const {
  const auto granted = flags.find(sessionId);
  return granted != flags.end() && granted->second.contains(flag);
}

void AgentSessionToolGates::revoke(const UUID& sessionId) { flags.erase(sessionId); }

AgentToolRunner::Result AgentSessionToolGates::gateResult(Flag flag, std::string_view toolName) {
  const std::string raw(rawValue(flag));
  const nlohmann::json answer = nlohmann::json::object({
      {"ok", false},
      {"reason", "tool_gated"},
      {"tool", toolName},
      {"flag", raw},
      {"hint", "Call this tool once with `" + raw +
                   ": true` to grant for the rest of this session. The user will see a one-time approval card."},
  });
  // A tool name with invalid UTF-8 would make dump throw by default; the replace handler
  // substitutes the bad bytes instead.
  return AgentToolRunner::errorResult(answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

std::optional<AgentToolRunner::Result> AgentSessionToolGates::gate(Flag flag, std::string_view toolName,
                                                                   const nlohmann::json& input,
                                                                   const std::optional<UUID>& sessionId) {
  // This returns before the grant below, so a call with both "clear" and its flag set to true
  // leaves no grant behind.
  if (flag == Flag::allowInitScript && holdsTrue(input, "clear")) return std::nullopt;
  // Granting comes before the check, so the call that carries the flag passes by its own grant.
  if (holdsTrue(input, rawValue(flag))) grant(flag, sessionId);
  if (isGranted(flag, sessionId)) return std::nullopt;
  return gateResult(flag, toolName);
}

}  // namespace vorlix
