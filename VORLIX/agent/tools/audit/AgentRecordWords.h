#pragma once

// The two word types of the agent's records: what kind of event a record
// is and how it ended. Each is stored as a short snake-case word; a word
// read back that is none of the known ones becomes `unknown`, while a value
// that is no JSON string fails to decode.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace vorlix {

enum class AgentRecordKind : std::uint8_t {
  toolCall,
  toolDenied,
  approvalGranted,
  sandboxViolation,
  ruleBlock,
  safetyBlock,
  mcpServer,
  panic,
  userMessage,
  assistantMessage,
  assistantTextGrow,
  unknown,
};

enum class AgentRecordStatus : std::uint8_t {
  success,
  error,
  denied,
  canceled,
  blocked,
  approved,
  locked,
  ok,
  failed,
  unknown,
};

// In declaration order.
std::span<const AgentRecordKind> allAgentRecordKinds();
std::span<const AgentRecordStatus> allAgentRecordStatuses();

std::string_view rawValue(AgentRecordKind kind);
std::string_view rawValue(AgentRecordStatus status);
// The case of exactly that word, case included; none for any other text.
std::optional<AgentRecordKind> agentRecordKindFromRaw(std::string_view raw);
std::optional<AgentRecordStatus> agentRecordStatusFromRaw(std::string_view raw);

void to_json(nlohmann::json& json, AgentRecordKind kind);
void to_json(nlohmann::json& json, AgentRecordStatus status);
// Null fails as a missing value, another non-string as a type mismatch.
void from_json(const nlohmann::json& json, AgentRecordKind& kind);
void from_json(const nlohmann::json& json, AgentRecordStatus& status);

}  // namespace vorlix

// By the stored word.
template <>
struct std::hash<vorlix::AgentRecordKind> {
  std::size_t operator()(vorlix::AgentRecordKind kind) const noexcept {
    return std::hash<std::string_view>{}(vorlix::rawValue(kind));
  }
};

template <>
struct std::hash<vorlix::AgentRecordStatus> {
  std::size_t operator()(vorlix::AgentRecordStatus status) const noexcept {
    return std::hash<std::string_view>{}(vorlix::rawValue(status));
  }
};
