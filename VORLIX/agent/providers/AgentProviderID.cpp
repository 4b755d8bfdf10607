/*
 * Holds the provider names in one table and the list of providers in another, and derives lookup,
 * display and JSON coding from them.
 */
#include "agent/providers/AgentProviderID.h"

#include <array>
#include <string>

#include <nlohmann/json.hpp>

#include "agent/providers/RawValueCoding.h"

namespace vorlix {
namespace {

struct ProviderNames {
  std::string_view raw;
  std::string_view display;
};

// Indexed by the enum's number, so rows follow the declaration order: gemini is 2 and reads the
// third row. A new case needs a row here, or its lookup runs past the end.
constexpr std::array<ProviderNames, 6> provider_names{{
    {"anthropic", "Anthropic"},
    {"openai", "OpenAI"},
    {"gemini", "Google Gemini"},
    {"ollama", "Ollama / Local"},
    {"openrouter", "OpenRouter"},
    {"cli", "CLI Agents"},
}};

// Both fromRaw and allCases walk this list, so a case left out could be written but not read back.
constexpr std::array<AgentProviderID, 6> all_providers{AgentProviderID::anthropic, AgentProviderID::openai,
                                             AgentProviderID::gemini,    AgentProviderID::ollama,
                                             AgentProviderID::openrouter, AgentProviderID::cli};

}  // namespace

std::optional<AgentProviderID> AgentProviderID::fromRaw(std::string_view raw) {
  for (const AgentProviderID provider : all_providers) {
    if (provider.rawValue() == raw) return provider;
  }
  return std::nullopt;
}

// The span views a constant with static lifetime, so callers may keep it.
std::span<const AgentProviderID> AgentProviderID::allCases() { return all_providers; }

std::string_view AgentProviderID::rawValue() const { return provider_names[case_].raw; }

std::string_view AgentProviderID::displayName() const { return provider_names[case_].display; }

}  // namespace vorlix

void nlohmann::adl_serializer<vorlix::AgentProviderID>::to_json(json& json, vorlix::AgentProviderID provider) {
  json = std::string(provider.rawValue());
}

vorlix::AgentProviderID nlohmann::adl_serializer<vorlix::AgentProviderID>::from_json(const json& json) {
  return vorlix::decodeRawValue<vorlix::AgentProviderID>(json, "provider");
}
