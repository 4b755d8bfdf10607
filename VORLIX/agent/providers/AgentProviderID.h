#pragma once

// The provider a model and a client belong to. Coded as its raw value;
// decoding another text fails.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace vorlix {

class AgentProviderID {
 public:
  enum Case : std::uint8_t { anthropic, openai, gemini, ollama, openrouter, cli };

  // Implicit, so that a case reads as a provider.
  constexpr AgentProviderID(Case value) : case_(value) {}

  // Exact and case-sensitive: "Gemini" names none.
  static std::optional<AgentProviderID> fromRaw(std::string_view raw);
  // In declaration order.
  static std::span<const AgentProviderID> allCases();

  constexpr Case value() const { return case_; }
  std::string_view rawValue() const;
  // What notices and menus show: "Google Gemini", "Ollama / Local".
  std::string_view displayName() const;

  friend constexpr bool operator==(AgentProviderID, AgentProviderID) = default;

 private:
  Case case_;
};

}  // namespace vorlix

template <>
struct std::hash<vorlix::AgentProviderID> {
  std::size_t operator()(vorlix::AgentProviderID provider) const noexcept {
    return std::hash<std::string_view>()(provider.rawValue());
  }
};

template <>
struct nlohmann::adl_serializer<vorlix::AgentProviderID> {
  static void to_json(json& json, vorlix::AgentProviderID provider);
  static vorlix::AgentProviderID from_json(const json& json);
};
