#pragma once

// One record handed to the audit log: what happened, to which tool, with
// what input and outcome, where, and for which project.

#include <optional>
#include <string>

#include "agent/tools/audit/AgentRecordWords.h"
#include "base/UUID.h"

namespace vorlix {

struct AgentAuditEntry {
  AgentRecordKind kind = AgentRecordKind::toolCall;
  std::string toolName = {};
  // The argument text as the caller passed it.
  std::string input = {};
  std::string result = {};
  AgentRecordStatus status = AgentRecordStatus::success;
  std::optional<std::string> cwd = {};
  std::optional<UUID> projectId = {};

  friend bool operator==(const AgentAuditEntry&, const AgentAuditEntry&) = default;
};

}  // namespace vorlix
