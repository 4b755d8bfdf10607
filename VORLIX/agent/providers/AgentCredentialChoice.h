#pragma once

// The user's stored choice of how a model or provider is paid, as the
// project settings keep it: "userKey" or "vorlixCredits". Decoding another
// text fails.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace vorlix {

class AgentCredentialChoice {
 public:
  enum Case : std::uint8_t { userKey, vorlixCredits };

  constexpr AgentCredentialChoice(Case value) : case_(value) {}

  static std::optional<AgentCredentialChoice> fromRaw(std::string_view raw);

  constexpr Case value() const { return case_; }
  std::string_view rawValue() const;

  friend constexpr bool operator==(AgentCredentialChoice, AgentCredentialChoice) = default;

 private:
  Case case_;
};

}  // namespace vorlix

template <>
struct std::hash<vorlix::AgentCredentialChoice> {
  std::size_t operator()(vorlix::AgentCredentialChoice choice) const noexcept {
    return std::hash<std::string_view>()(choice.rawValue());
  }
};

template <>
struct nlohmann::adl_serializer<vorlix::AgentCredentialChoice> {
  static void to_json(json& json, vorlix::AgentCredentialChoice choice);
  static vorlix::AgentCredentialChoice from_json(const json& json);
};
