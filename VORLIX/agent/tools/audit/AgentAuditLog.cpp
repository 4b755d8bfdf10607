#include "agent/tools/audit/AgentAuditLog.h"

#include <string>

#include "base/Logger.h"
#include "base/MainThread.h"

namespace vorlix {
namespace {

constexpr Logger audit_log{"agent-audit"};

}  // namespace

void AgentAuditLog::record(AgentAuditEntry entry) {
  assertMainThread("AgentAuditLog::record");
  if (!said_unavailable_) {
    said_unavailable_ = true;
    audit_log.notice("auditing is not available in this build: records are not kept");
  }
  // Inputs and results may hold secrets: only the words and the ids go out.
  const std::string project = entry.projectId ? entry.projectId->string() : std::string();
  audit_log.info("{} {} {} project={}", rawValue(entry.kind), entry.toolName, rawValue(entry.status),
                 entry.projectId ? std::string_view(project) : std::string_view("none"));
}

}  // namespace vorlix
