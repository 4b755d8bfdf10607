/*
 * Maps the credential choice to its stored text and back through one table, which the JSON
 * conversions reach by way of the raw value.
 */
#include "agent/providers/AgentCredentialChoice.h"

#include <array>
#include <string>

#include "agent/providers/RawValueCoding.h"

namespace vorlix {
namespace {

// Indexed by the enum's number, so the order must match the declaration: vorlixCredits is 1 and
// reads the second entry. Swapping entries would change the meaning of stored settings.
constexpr std::array<std::string_view, 2> raw_values{"userKey", "vorlixCredits"};

}  // namespace

std::optional<AgentCredentialChoice> AgentCredentialChoice::fromRaw(std::string_view raw) {
  for (std::size_t index = 0; index < raw_values.size(); ++index) {
    if (raw_values[index] == raw) return AgentCredentialChoice(static_cast<Case>(index));
  }
  return std::nullopt;
}

std::string_view AgentCredentialChoice::rawValue() const { return raw_values[case_]; }

}  // namespace vorlix

void nlohmann::adl_serializer<vorlix::AgentCredentialChoice>::to_json(json& json,
                                                                      vorlix::AgentCredentialChoice choice) {
  json = std::string(choice.rawValue());
}

vorlix::AgentCredentialChoice nlohmann::adl_serializer<vorlix::AgentCredentialChoice>::from_json(const json& json) {
  return vorlix::decodeRawValue<vorlix::AgentCredentialChoice>(json, "credential choice");
}
