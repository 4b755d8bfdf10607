/*
 * Maps a harness permission to its text and back, and gives nlohmann::json both directions.
 */
#include "agent/store/AgentHarnessPermission.h"

#include <array>
#include <string>

#include "agent/providers/RawValueCoding.h"

namespace vorlix {
namespace {

// Indexed by the Case value, so the order must stay that of the enum: acceptEdits is 1 and finds
// "acceptEdits".
constexpr std::array<std::string_view, 3> raw_values{"readOnly", "acceptEdits", "full"};

}  // namespace

std::optional<AgentHarnessPermission> AgentHarnessPermission::fromRaw(std::string_view raw) {
  return caseNamed<AgentHarnessPermission>(raw_values, raw);
}

std::string_view AgentHarnessPermission::rawValue() const { return raw_values[case_]; }

}  // namespace vorlix

void nlohmann::adl_serializer<vorlix::AgentHarnessPermission>::to_json(json& json,
                                                                       vorlix::AgentHarnessPermission permission) {
  json = std::string(permission.rawValue());
}

// Returns the value instead of filling a reference, since the class has no default constructor.
vorlix::AgentHarnessPermission nlohmann::adl_serializer<vorlix::AgentHarnessPermission>::from_json(const json& json) {
  return vorlix::decodeRawValue<vorlix::AgentHarnessPermission>(json, "harness permission");
}
