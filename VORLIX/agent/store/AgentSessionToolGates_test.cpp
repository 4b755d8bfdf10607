/*
 * Pins down the gate's answers and how grants spread. The static parts, the error text and the
 * mapping between flags and input keys, are checked directly. Grants are then checked on fresh
 * local registries instead of the shared one, so no test sees another's grants: a table of calls
 * goes through one registry in order, and a last test fills and revokes grants by hand.
 */
#include "agent/store/AgentSessionToolGates.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace vorlix {
namespace {

using Flag = AgentSessionToolGates::Flag;
using nlohmann::json;

TEST(AgentSessionToolGates, AnswersAMissingGrantWithOneLineOfSortedJSON) {
  const AgentToolRunner::Result result = AgentSessionToolGates::gateResult(Flag::allowEval, "browser_eval_js");
  // The whole text can be compared because nlohmann::json keeps object keys in sorted order,
  // whatever order gateResult lists them in.
  EXPECT_EQ(result.text,
            "{\"flag\":\"allow_eval\",\"hint\":\"Call this tool once with `allow_eval: true` to grant for the rest "
            "of this session. The user will see a one-time approval card.\",\"ok\":false,\"reason\":\"tool_gated\","
            "\"tool\":\"browser_eval_js\"}");
  EXPECT_TRUE(result.isError);
  EXPECT_EQ(result.replaySurfaceId, std::nullopt);
  EXPECT_TRUE(result.imagePaths.empty() && result.inlineImages.empty());
  // A second flag shows that the flag and tool fields follow the arguments and are not fixed text.
  const json handle = json::parse(AgentSessionToolGates::gateResult(Flag::allowHandleEval, "browser_handle_eval").text);
  EXPECT_EQ(handle["flag"], "allow_handle_eval");
  EXPECT_EQ(handle["tool"], "browser_handle_eval");
}

TEST(AgentSessionToolGates, NamesFlagsByTheirInputKeys) {
  for (const Flag flag : {Flag::allowEval, Flag::allowInitScript, Flag::allowHandleEval}) {
    EXPECT_EQ(AgentSessionToolGates::flagFromRaw(AgentSessionToolGates::rawValue(flag)), flag);
  }
  EXPECT_EQ(AgentSessionToolGates::rawValue(Flag::allowInitScript), "allow_init_script");
  // Near misses: the enumerator's own spelling, upper case and a trailing space. The match is
  // exact, with no trimming or case folding.
  for (const char* other : {"", "allowEval", "ALLOW_EVAL", "allow_eval "}) {
    EXPECT_EQ(AgentSessionToolGates::flagFromRaw(other), std::nullopt) << other;
  }
}

// One call after another on one registry: whether the tool ran.
struct GateCall {
  const char* name;
  Flag flag;
  const char* tool;
  json input;
  std::optional<UUID> session;
  bool runs;
};

// The rows depend on their order. The fifth is the first to grant anything, and the two after it
// pass only because of that; the rows that follow show where the grant does not reach.
TEST(AgentSessionToolGates, OpensAToolForTheChatOfTheCallThatCarriedItsFlag) {
  // The test needs two different ids here, and default construction supplies them.
  const UUID chat, other;
  const std::optional<UUID> none;
  const GateCall calls[] = {
      {"no flag in a fresh chat", Flag::allowEval, "browser_eval_js", {{"script", "1"}}, chat, false},
      {"the flag set to false", Flag::allowEval, "browser_eval_js", {{"allow_eval", false}}, chat, false},
      {"the flag as the text true", Flag::allowEval, "browser_eval_js", {{"allow_eval", "true"}}, chat, false},
      {"the flag as 1", Flag::allowEval, "browser_eval_js", {{"allow_eval", 1}}, chat, false},
      {"the flag true runs at once", Flag::allowEval, "browser_eval_js", {{"allow_eval", true}}, chat, true},
      {"then without it", Flag::allowEval, "browser_eval_js", json::object(), chat, true},
      {"and the REPL too", Flag::allowEval, "browser_repl", json::object(), chat, true},
      {"not the init script", Flag::allowInitScript, "browser_init_script", {{"script", "x"}}, chat, false},
      {"not handle eval", Flag::allowHandleEval, "browser_handle_eval", {{"handle", "h"}}, chat, false},
      {"nor another chat", Flag::allowEval, "browser_eval_js", json::object(), other, false},
      {"nor calls without a chat", Flag::allowEval, "browser_eval_js", json::object(), none, false},
      {"an init script that clears", Flag::allowInitScript, "browser_init_script", {{"clear", true}}, other, true},
      {"which granted nothing", Flag::allowInitScript, "browser_init_script", {{"script", "x"}}, other, false},
      {"a chat-less grant", Flag::allowHandleEval, "browser_handle_eval", {{"allow_handle_eval", true}}, none, true},
      {"serves every chat-less call", Flag::allowHandleEval, "browser_handle_eval", json::object(), none, true},
      {"but no chat", Flag::allowHandleEval, "browser_handle_eval", json::object(), chat, false},
      {"input that is no object", Flag::allowEval, "browser_eval_js", json::array({true}), other, false},
  };
  // Made outside the loop so that grants carry over from row to row.
  AgentSessionToolGates gates;
  for (const GateCall& call : calls) {
    SCOPED_TRACE(call.name);
    const std::optional<AgentToolRunner::Result> refused = gates.gate(call.flag, call.tool, call.input, call.session);
    EXPECT_EQ(!refused, call.runs);
    if (refused) {
      // A refusal must name the flag and tool of the call itself, not those of an earlier grant.
      EXPECT_EQ(*refused, AgentSessionToolGates::gateResult(call.flag, call.tool));
    }
  }
}

TEST(AgentSessionToolGates, RevokingDropsEveryFlagOfTheChatOnly) {
  const UUID chat, other;
  AgentSessionToolGates gates;
  gates.grant(Flag::allowEval, chat);
  // A repeated grant changes nothing, since the flags of a chat are a set; the check below finds
  // two flags after three grants.
  gates.grant(Flag::allowEval, chat);
  gates.grant(Flag::allowInitScript, chat);
  gates.grant(Flag::allowEval, other);
  gates.grant(Flag::allowEval, std::nullopt);
  EXPECT_EQ(gates.flags.at(chat), (std::set{Flag::allowEval, Flag::allowInitScript}));
  gates.revoke(chat);
  EXPECT_FALSE(gates.isGranted(Flag::allowEval, chat));
  EXPECT_FALSE(gates.isGranted(Flag::allowInitScript, chat));
  // The chat's entry itself must go, not just its flags, or the map would keep an empty set for
  // each revoked chat.
  EXPECT_FALSE(gates.flags.contains(chat));
  EXPECT_TRUE(gates.isGranted(Flag::allowEval, other));
  EXPECT_TRUE(gates.isGranted(Flag::allowEval, std::nullopt));
  // Revoking an id without grants does nothing. The two entries left are the other chat and the
  // one for calls without a chat.
  gates.revoke(UUID());
  EXPECT_EQ(gates.flags.size(), 2u);
}

}  // namespace
}  // namespace vorlix
