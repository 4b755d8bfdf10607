#pragma once

// Where a tool call stands. Coded as an object with exactly one member
// named after the case, holding an empty object, or for `failed` an object
// whose "_0" is the reason.

#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace vorlix {

class AgentToolStatus {
 public:
  enum Case : std::uint8_t { pendingApproval, running, completed, denied, failed, canceled };

  static constexpr std::string_view wrongKeyCount = "Invalid number of keys found, expected one.";

  // Implicit, so that a case without a reason reads as a status.
  AgentToolStatus(Case value = pendingApproval) : case_(value) {}
  static AgentToolStatus failedWith(std::string reason) { return AgentToolStatus(failed, std::move(reason)); }

  Case value() const { return case_; }
  // Empty but for `failed`.
  const std::string& reason() const { return reason_; }

  friend bool operator==(const AgentToolStatus&, const AgentToolStatus&) = default;

 private:
  AgentToolStatus(Case value, std::string reason) : case_(value), reason_(std::move(reason)) {}

  Case case_;
  std::string reason_;
};

void to_json(nlohmann::json& json, const AgentToolStatus& status);
void from_json(const nlohmann::json& json, AgentToolStatus& status);

}  // namespace vorlix
