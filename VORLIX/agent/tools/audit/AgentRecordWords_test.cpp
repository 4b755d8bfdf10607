/*
 * Pins down the stored words of both enums and how decoding treats good words, unfamiliar words
 * and values that are no strings. The expected words are written out in full rather than taken
 * from the tables, so a changed spelling or order fails even though it would still round-trip.
 */
#include <string>
#include <unordered_set>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "agent/tools/audit/AgentRecordWords.h"

namespace vorlix {
namespace {

using nlohmann::json;

TEST(AgentRecordWords, EveryCaseRoundTripsThroughItsWordInOrder) {
  std::vector<std::string> kinds;
  for (const AgentRecordKind kind : allAgentRecordKinds()) {
    // Goes through to_json and from_json, so it covers the word tables in both directions.
    EXPECT_EQ(json(kind).get<AgentRecordKind>(), kind);
    kinds.emplace_back(rawValue(kind));
  }
  EXPECT_EQ(kinds, (std::vector<std::string>{"tool_call", "tool_denied", "approval_granted", "sandbox_violation",
                                             "rule_block", "safety_block", "mcp_server", "panic", "user_message",
                                             "assistant_message", "assistant_text_grow", "unknown"}));
  std::vector<std::string> statuses;
  for (const AgentRecordStatus status : allAgentRecordStatuses()) {
    EXPECT_EQ(json(status).get<AgentRecordStatus>(), status);
    statuses.emplace_back(rawValue(status));
  }
  EXPECT_EQ(statuses, (std::vector<std::string>{"success", "error", "denied", "canceled", "blocked", "approved",
                                                "locked", "ok", "failed", "unknown"}));
  // Distinct words hash apart: ok and success, failed and error are cases of their own.
  const std::unordered_set<AgentRecordStatus> distinct(allAgentRecordStatuses().begin(),
                                                       allAgentRecordStatuses().end());
  EXPECT_EQ(distinct.size(), 10u);
  // The hash is that of the word "panic", not of the enumerator's number 7.
  EXPECT_EQ(std::hash<AgentRecordKind>{}(AgentRecordKind::panic), std::hash<std::string_view>{}("panic"));
}

TEST(AgentRecordWords, AnUnknownWordDecodesAsUnknownAndIsNotKept) {
  // Near misses of "tool_call": a capital letter, the enumerator's own spelling, no text, a
  // trailing space and a hyphen. Matching neither trims nor folds case.
  for (const std::string word : {"Tool_call", "toolCall", "", "tool_call ", "tool-call"}) {
    SCOPED_TRACE(word);
    EXPECT_EQ(json(word).get<AgentRecordKind>(), AgentRecordKind::unknown);
    // Decoding and encoding again yields "unknown", not the word that came in.
    EXPECT_EQ(json(json(word).get<AgentRecordKind>()), json("unknown"));
  }
  EXPECT_EQ(json("assistant_text_grow").get<AgentRecordKind>(), AgentRecordKind::assistantTextGrow);
  EXPECT_EQ(json("Success").get<AgentRecordStatus>(), AgentRecordStatus::unknown);
  // The plain lookup returns none for a word that the JSON decoder above turns into `unknown`.
  EXPECT_EQ(agentRecordKindFromRaw("toolCall"), std::nullopt);
  EXPECT_EQ(agentRecordStatusFromRaw("ok"), AgentRecordStatus::ok);
}

TEST(AgentRecordWords, AValueThatIsNoStringFailsToDecode) {
  EXPECT_THROW(json(3).get<AgentRecordStatus>(), json::type_error);
  EXPECT_THROW(json::object().get<AgentRecordKind>(), json::type_error);
  EXPECT_THROW(json(true).get<AgentRecordKind>(), json::type_error);
  // Null raises a different exception class from the other values, so a caller can tell a missing
  // word from one of the wrong type.
  EXPECT_THROW(json(nullptr).get<AgentRecordStatus>(), json::out_of_range);
  EXPECT_THROW(json(nullptr).get<AgentRecordKind>(), json::out_of_range);
}

}  // namespace
}  // namespace vorlix
