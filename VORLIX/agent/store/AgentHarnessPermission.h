#pragma once

// What an outside command-line agent that runs a chat may do: only read
// ("readOnly"), also edit files ("acceptEdits"), or everything ("full").
// Decoding another text fails.

#include <cstdint>
#include <optional>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace vorlix {

class AgentHarnessPermission {
 public:
  enum Case : std::uint8_t { readOnly, acceptEdits, full };

  constexpr AgentHarnessPermission(Case value) : case_(value) {}

  static std::optional<AgentHarnessPermission> fromRaw(std::string_view raw);

  constexpr Case value() const { return case_; }
  std::string_view rawValue() const;

  friend constexpr bool operator==(AgentHarnessPermission, AgentHarnessPermission) = default;

 private:
  Case case_;
};

}  // namespace vorlix

template <>
struct nlohmann::adl_serializer<vorlix::AgentHarnessPermission> {
  static void to_json(json& json, vorlix::AgentHarnessPermission permission);
  static vorlix::AgentHarnessPermission from_json(const json& json);
};
