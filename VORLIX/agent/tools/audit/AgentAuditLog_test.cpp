/*
 * Compares the captured journal lines of two records with the exact text expected, one record with
 * every field filled and one with the optional fields left out.
 */
#include <gtest/gtest.h>

#include "agent/tools/audit/AgentAuditLog.h"
#include "base/testing/LogCapture.h"
#include "base/testing/ManualMainQueue.h"

namespace vorlix {
namespace {

TEST(AgentAuditLog, TheStandInSaysOnceThatItKeepsNothingAndLogsNoInputOrResult) {
  testing::ManualMainQueue queue;
  const testing::LogCapture captured;
  AgentAuditLog log;
  const UUID project;
  log.record({.kind = AgentRecordKind::toolCall,
              .toolName = "read_file",
              .input = R"({"path":"secret.txt"})",
              .result = "password=hunter2",
              .status = AgentRecordStatus::success,
              .cwd = "/home/me",
              .projectId = project});
  // Without a project id the line must say "none", and the second record must not repeat the
  // notice.
  log.record({.kind = AgentRecordKind::toolCall, .toolName = "browser_state", .status = AgentRecordStatus::blocked});
  // Comparing the whole list also proves that the path, the result text and the working directory
  // appear nowhere.
  EXPECT_EQ(captured.lines(), (std::vector<std::string>{
                                  "notice (agent-audit): auditing is not available in this build: records are not kept",
                                  "info (agent-audit): tool_call read_file success project=" + project.string(),
                                  "info (agent-audit): tool_call browser_state blocked project=none"}));
}

}  // namespace
}  // namespace vorlix
