/*
 * Runs the closing of unfinished tool calls over lists of messages made in memory. The first test
 * takes one call per message through the statuses and compares it with the expected call; the
 * second checks the returned flag over several messages.
 */
#include "agent/model/AgentInterruptedRunStore.h"

#include <gtest/gtest.h>

namespace vorlix {
namespace {

// Id and name are fixed, so that a call and its expected form differ only in status, result and
// error flag.
AgentToolCall callIn(AgentToolStatus status, std::optional<std::string> result = std::nullopt, bool error = false) {
  AgentToolCall call;
  call.id = "call";
  call.name = "bash";
  call.status = std::move(status);
  call.resultText = std::move(result);
  call.isResultError = error;
  return call;
}

TEST(AgentInterruptedRunStore, ClosesOnlyTheCallsStillOpen) {
  const struct {
    const char* name;
    AgentToolCall call;
    AgentToolCall expected;
    // Rows whose call is already settled set this to false; their expected call equals the input,
    // error flag and missing result included.
    bool changes = true;
  } rows[] = {
      {"running", callIn(AgentToolStatus::running), callIn(AgentToolStatus::canceled, "ran away", true)},
      {"running with an empty result", callIn(AgentToolStatus::running, ""),
       callIn(AgentToolStatus::canceled, "ran away", true)},
      {"awaiting approval", callIn(AgentToolStatus::pendingApproval),
       callIn(AgentToolStatus::canceled, "still asking", true)},
      {"running with partial output", callIn(AgentToolStatus::running, "half of it"),
       callIn(AgentToolStatus::canceled, "half of it", true)},
      {"completed", callIn(AgentToolStatus::completed, "done"), callIn(AgentToolStatus::completed, "done"), false},
      {"failed", callIn(AgentToolStatus::failedWith("boom"), "boom", true),
       callIn(AgentToolStatus::failedWith("boom"), "boom", true), false},
      {"denied", callIn(AgentToolStatus::denied), callIn(AgentToolStatus::denied), false},
      {"canceled", callIn(AgentToolStatus::canceled), callIn(AgentToolStatus::canceled), false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    AgentMessage message;
    message.toolCalls = {row.call};
    std::vector<AgentMessage> messages{message};
    // The two reasons differ, so a row fails if a running call is given the approval text or the
    // other way round.
    const bool changed = AgentInterruptedRunStore::failUnfinishedToolCalls(messages, "ran away", "still asking");
    EXPECT_EQ(messages.front().toolCalls.front(), row.expected);
    EXPECT_EQ(changed, row.changes);
  }
}

TEST(AgentInterruptedRunStore, ReportsWhetherAnyCallOfAnyMessageChanged) {
  AgentMessage closed, open;
  closed.toolCalls = {callIn(AgentToolStatus::completed, "done")};
  open.toolCalls = {callIn(AgentToolStatus::completed, "done"), callIn(AgentToolStatus::running)};
  // The second message has no calls at all, which must count as no change.
  std::vector<AgentMessage> settled{closed, AgentMessage{}};
  EXPECT_FALSE(AgentInterruptedRunStore::failUnfinishedToolCalls(settled, "a", "b"));
  // The only open call is the last one of the last message, so the search must neither stop at a
  // settled call nor let an earlier message decide the flag.
  std::vector<AgentMessage> mixed{closed, open};
  EXPECT_TRUE(AgentInterruptedRunStore::failUnfinishedToolCalls(mixed, "a", "b"));
  // The completed neighbour in the same message keeps its status.
  EXPECT_EQ(mixed[1].toolCalls[0].status, AgentToolStatus(AgentToolStatus::completed));
  EXPECT_EQ(mixed[1].toolCalls[1].status, AgentToolStatus(AgentToolStatus::canceled));
}

}  // namespace
}  // namespace vorlix
