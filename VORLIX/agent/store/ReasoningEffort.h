#pragma once

// How hard a reasoning model thinks before it answers: "low", "medium" or
// "high". Decoding another text fails.

#include <cstdint>
#include <optional>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace vorlix {

class ReasoningEffort {
 public:
  enum Case : std::uint8_t { low, medium, high };

  constexpr ReasoningEffort(Case value) : case_(value) {}

  static std::optional<ReasoningEffort> fromRaw(std::string_view raw);

  constexpr Case value() const { return case_; }
  std::string_view rawValue() const;

  friend constexpr bool operator==(ReasoningEffort, ReasoningEffort) = default;

 private:
  Case case_;
};

}  // namespace vorlix

template <>
struct nlohmann::adl_serializer<vorlix::ReasoningEffort> {
  static void to_json(json& json, vorlix::ReasoningEffort effort);
  static vorlix::ReasoningEffort from_json(const json& json);
};
