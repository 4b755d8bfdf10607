#pragma once

// A saved answer to approval requests: calls of `tool`, optionally only
// under `pathPrefix` (an absolute path; one ending in "/" covers a folder's
// contents) or from `originHost`, are allowed or denied without asking.
// Decoding requires "id", "tool" and "allow".

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "base/UUID.h"

namespace vorlix {

struct AgentApprovalRule {
  UUID id;
  // The tool's wire name as the call named it.
  std::string tool;
  std::optional<std::string> pathPrefix;
  // Lowercased by the approval controls.
  std::optional<std::string> originHost;
  bool allow = false;

  friend bool operator==(const AgentApprovalRule&, const AgentApprovalRule&) = default;
};

void to_json(nlohmann::json& json, const AgentApprovalRule& rule);
void from_json(const nlohmann::json& json, AgentApprovalRule& rule);

}  // namespace vorlix
