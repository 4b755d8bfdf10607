/*
 * Maps the three efforts to their texts and back through one table, which the JSON coding also
 * goes through by way of rawValue and decodeRawValue.
 */
#include "agent/store/ReasoningEffort.h"

#include <array>
#include <string>

#include "agent/providers/RawValueCoding.h"

namespace vorlix {
namespace {

// Indexed by the enum's value, so the order must follow Case: medium is 1 and reads "medium". A
// new case needs its text at the same position.
constexpr std::array<std::string_view, 3> raw_values{"low", "medium", "high"};

}  // namespace

std::optional<ReasoningEffort> ReasoningEffort::fromRaw(std::string_view raw) {
  return caseNamed<ReasoningEffort>(raw_values, raw);
}

std::string_view ReasoningEffort::rawValue() const { return raw_values[case_]; }

}  // namespace vorlix

void nlohmann::adl_serializer<vorlix::ReasoningEffort>::to_json(json& json, vorlix::ReasoningEffort effort) {
  json = std::string(effort.rawValue());
}

vorlix::ReasoningEffort nlohmann::adl_serializer<vorlix::ReasoningEffort>::from_json(const json& json) {
  return vorlix::decodeRawValue<vorlix::ReasoningEffort>(json, "reasoning effort");
}
