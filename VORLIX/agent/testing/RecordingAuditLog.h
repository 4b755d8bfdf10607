#pragma once

// An audit log that keeps every record it is handed, oldest first, and is
// the installed log for its life.

#include <vector>

#include "agent/tools/audit/AgentAuditLog.h"

namespace vorlix::testing {

class RecordingAuditLog final : public AgentAuditLog {
 public:
  RecordingAuditLog() { install(this); }
  ~RecordingAuditLog() override { install(nullptr); }

  void record(AgentAuditEntry entry) override { entries.push_back(std::move(entry)); }

  std::vector<AgentAuditEntry> entries;
};

}  // namespace vorlix::testing
