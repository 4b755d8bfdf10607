#pragma once

// Where the agent's records go. This build keeps no signed log: the log in
// place says once that auditing is not available and writes one journal
// line per record (under "agent-audit") with its kind, tool, status and
// project, never its input or result text. Recording never fails its
// caller. Main thread.

#include "agent/core/InstalledSlot.h"
#include "agent/tools/audit/AgentAuditEntry.h"

namespace vorlix {

class AgentAuditLog : public InstalledSlot<AgentAuditLog> {
 public:
  AgentAuditLog() = default;
  virtual ~AgentAuditLog() = default;
  AgentAuditLog(const AgentAuditLog&) = delete;
  AgentAuditLog& operator=(const AgentAuditLog&) = delete;

  virtual void record(AgentAuditEntry entry);

 private:
  bool said_unavailable_ = false;
};

}  // namespace vorlix
