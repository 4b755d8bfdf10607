// Streamed Chat Completions replies as a server on 127.0.0.1 sends them,
// read by the client into the provider-neutral events.

#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "agent/providers/OpenAIClient.h"
#include "agent/testing/OpenAIClientHarness.h"
#include "agent/testing/ScriptedServer.h"

namespace vorlix {
namespace {

using nlohmann::json;
using testing::ScriptedServer;
using Lines = std::vector<std::string>;

// Malformed text makes the parse throw, so a typing slip in a case fails the test instead of
// passing as an odd reply.
json chunk(std::string_view text) { return json::parse(text); }

// One choice's delta with tool-call fragments, as servers stream them.
json fragments(const json& calls) {
  // `calls` has to be an array already. The explicit object and array calls keep the JSON library
  // from guessing which of the two a nested brace list means.
  return json::object({{"choices", json::array({json::object({{"delta", json::object({{"tool_calls", calls}})}})})}});
}

// The reason sits beside an empty delta, not inside it, so the chunk ends the choice without
// adding text or calls.
json finish(std::string_view reason) {
  return json::object({{"choices", json::array({json::object({{"delta", json::object()}, {"finish_reason", reason}})})}});
}

// An absent argument leaves its key out entirely instead of writing null. For example, index 1
// with only the arguments `2}` gives an entry with `index`, `type` and a `function` holding
// nothing but `arguments`, which is how a call is continued.
json fragment(std::optional<int> index, std::optional<std::string> id, std::optional<std::string> name,
              std::optional<std::string> arguments) {
  json function = json::object();
  if (name) function["name"] = *name;
  if (arguments) function["arguments"] = *arguments;
  json entry = json::object({{"type", "function"}, {"function", function}});
  if (index) entry["index"] = *index;
  if (id) entry["id"] = *id;
  return entry;
}

// One reply and the lines its record must give. `done` tells whether the end marker follows the
// chunks. Usage lines read uncached input, output, cache reads, cache writes, reasoning, and tool
// lines read id, name, arguments.
struct StreamCase {
  std::string name;
  std::vector<json> chunks;
  bool done;
  Lines expected;
};

class OpenAIClientStreamTest : public ::testing::Test {
 protected:
  // Each call has a server of its own with a single scripted reply, and the server lives until
  // streamHi has returned. Only the tool `read` is offered, yet calls to `list` are expected to
  // come through as well.
  testing::ProviderStreamRecord streamed(std::string reply) {
    ScriptedServer server({std::move(reply)});
    return harness.streamHi(harness.configuration(server.url(testing::kChatPath)),
                            {testing::OpenAIClientHarness::tool("read")});
  }

  testing::OpenAIClientHarness harness;
};

// The stop line is expected last even where usage follows the chunk with the finish reason, so the
// reason must be held back until the reply is over. In the first case the empty opening content
// gives no text line, and 100 prompt tokens with 30 cached become 70/20/30. In the last case 40
// reasoning tokens are capped at the 25 output tokens.
TEST_F(OpenAIClientStreamTest, RepliesGiveTheirEventsInOrder) {
  // Tool calls are collected and handed over near the end, since their arguments arrive in pieces.
  // Index 0 comes out before index 1 although it arrived later. Without indexes, the id `a` seen
  // again after `b` opens a new call, renamed `a_2` so that ids stay unique within the reply. Cut
  // arguments such as `{"p":"ha` are dropped after `length` but passed on unrepaired after
  // `tool_calls`.
  const std::vector<StreamCase> cases = {
      {"text, then usage in a chunk without choices, then the end",
       {chunk(R"({"choices":[{"delta":{"role":"assistant","content":""}}]})"),
        chunk(R"({"choices":[{"delta":{"content":"Hel"}}]})"), chunk(R"({"choices":[{"delta":{"content":"lo"}}]})"),
        finish("stop"), chunk(R"({"choices":[],"usage":{"prompt_tokens":100,"completion_tokens":20,
           "prompt_tokens_details":{"cached_tokens":30}}})")},
       true,
       {"text Hel", "text lo", "usage 70/20/30/0/0", "stop endTurn"}},
      {"interleaved indexes are handed over by index, arguments in arrival order",
       {fragments(json::array({fragment(1, "b", "list", "{\"d\":")})),
        fragments(json::array({fragment(0, "a", "read", "{\"p\":")})),
        fragments(json::array({fragment(1, std::nullopt, std::nullopt, "2}")})),
        fragments(json::array({fragment(0, std::nullopt, std::nullopt, "1}")})), finish("tool_calls")},
       true,
       {R"(tool a read {"p":1})", R"(tool b list {"d":2})", "stop toolUse"}},
      {"fragments without an index: an id opens a call, none continues it, another id or the first again opens one",
       {fragments(json::array({fragment(std::nullopt, "a", "read", "{\"p\":")})),
        fragments(json::array({fragment(std::nullopt, std::nullopt, std::nullopt, "1}")})),
        fragments(json::array({fragment(std::nullopt, "b", "list", "{}")})),
        fragments(json::array({fragment(std::nullopt, "a", "read", "{\"p\":2}")})), finish("tool_calls")},
       true,
       {R"(tool a read {"p":1})", "tool b list {}", R"(tool a_2 read {"p":2})", "stop toolUse"}},
      {"a call that never got a name is dropped; one without arguments gets {}",
       {fragments(json::array({fragment(0, "a", std::nullopt, "{}"), fragment(1, "b", "list", std::nullopt)})),
        finish("tool_calls")},
       true,
       {"tool b list {}", "stop toolUse"}},
      {"a call cut by the output limit is dropped",
       {fragments(json::array({fragment(0, "a", "read", "{\"p\":\"ha")})), finish("length")},
       true,
       {"stop maxTokens"}},
      {"the same call ending with tool_calls is handed over as it came",
       {fragments(json::array({fragment(0, "a", "read", "{\"p\":\"ha")})), finish("tool_calls")},
       true,
       {R"(tool a read {"p":"ha)", "stop toolUse"}},
      {"stop with calls is a tool use",
       {fragments(json::array({fragment(0, "a", "read", "{}")})), finish("stop")},
       true,
       {"tool a read {}", "stop toolUse"}},
      {"a content filter is another reason with its text",
       {chunk(R"({"choices":[{"delta":{"content":"Part"}}]})"), finish("content_filter")},
       true,
       {"text Part", "stop other content_filter"}},
      {"no finish reason but the end marker ends the turn",
       {chunk(R"({"choices":[{"delta":{"content":"Hi"}}]})")},
       true,
       {"text Hi", "stop endTurn"}},
      {"no finish reason and no end marker leaves the reason open",
       {chunk(R"({"choices":[{"delta":{"content":"Hi"}}]})")},
       false,
       {"text Hi", "stop none"}},
      {"usage comes before the choices of its own chunk",
       {chunk(R"({"usage":{"prompt_tokens":5,"completion_tokens":25,
           "completion_tokens_details":{"reasoning_tokens":40}},
           "choices":[{"delta":{"content":"Hi"},"finish_reason":"stop"}]})")},
       true,
       {"usage 5/25/0/0/25", "text Hi", "stop endTurn"}},
  };
  for (const StreamCase& each : cases) {
    const testing::ProviderStreamRecord record = streamed(ScriptedServer::eventStream(each.chunks, each.done));
    // The message is only evaluated when the check fails, so the failure is dereferenced only when
    // there is one.
    EXPECT_FALSE(record.failure) << each.name << ": " << record.failure->description();
    EXPECT_EQ(record.lines(), each.expected) << each.name;
  }
}

// Servers may leave out call ids, but a later tool result needs one to refer to, so the client
// makes them up.
TEST_F(OpenAIClientStreamTest, CallsWithoutIdsGetIdsOfTheirOwn) {
  const testing::ProviderStreamRecord record = streamed(ScriptedServer::eventStream(
      {fragments(json::array({fragment(0, std::nullopt, "read", "{}"), fragment(1, std::nullopt, "list", "{}")})),
       finish("tool_calls")}));
  const Lines lines = record.lines();
  // Stops the test here if a call is missing, because the lines below index into the list. The
  // third line is the stop.
  ASSERT_EQ(lines.size(), 3u);
  // A made id is `call_` and 32 uppercase hex digits. The braces of the empty arguments are
  // escaped, as they would otherwise be read as a repeat count.
  const std::regex made("tool call_[0-9A-F]{32} (read|list) \\{\\}");
  EXPECT_TRUE(std::regex_match(lines[0], made)) << lines[0];
  EXPECT_TRUE(std::regex_match(lines[1], made)) << lines[1];
  // Compares the ids alone: `tool ` takes 5 characters and the id 5 + 32 = 37. Whole lines would
  // differ anyway through the tool names.
  EXPECT_NE(lines[0].substr(5, 37), lines[1].substr(5, 37));
}

// A server may answer a streaming request with one plain JSON completion. It carries `message`
// where chunks carry `delta`, and must still give the same kinds of events, usage first.
TEST_F(OpenAIClientStreamTest, AWholeCompletionGivesTheEventsOfAStream) {
  // The arguments are a JSON object here, not the usual string, and are expected back as compact
  // text.
  const json completion = json::parse(R"({"choices":[{"message":{"role":"assistant","content":"Done.",
      "tool_calls":[{"id":"c1","type":"function","function":{"name":"read","arguments":{"p":1}}}]},
      "finish_reason":"tool_calls"}],"usage":{"prompt_tokens":9,"completion_tokens":3}})");
  const testing::ProviderStreamRecord record = streamed(ScriptedServer::jsonReply(200, completion));
  EXPECT_FALSE(record.failure);
  EXPECT_EQ(record.lines(), (Lines{"usage 9/3/0/0/0", "text Done.", R"(tool c1 read {"p":1})", "stop toolUse"}));
}

TEST_F(OpenAIClientStreamTest, AnErrorInsideTheStreamEndsItClassifiedLikeAnHTTPError) {
  // `error` is raw JSON spliced into a chunk as the value of its `error` member, so a plain string
  // needs its own quotes.
  struct ErrorCase {
    std::string error;
    AgentError expected;
  };
  // A known code word gives its status, a numeric code is the status itself, and the type serves
  // when there is no code. An unknown code gives an error without a status, with `Stream error`
  // standing in for the absent message. A bare string is itself the message.
  const std::vector<ErrorCase> cases = {
      {R"({"code":"rate_limit_exceeded","message":"Slow down"})", AgentError::Http{429, "Slow down"}},
      {R"({"code":503,"message":"Busy"})", AgentError::Http{503, "Busy"}},
      {R"({"type":"overloaded_error","message":"Later"})", AgentError::Http{503, "Later"}},
      {R"({"code":"mystery"})", AgentError::Other{"Stream error"}},
      {R"("plain words")", AgentError::Other{"plain words"}},
  };
  for (const ErrorCase& each : cases) {
    // The text before the error must arrive and the text after it must not, which shows that
    // reading stops at the error.
    const testing::ProviderStreamRecord record = streamed(ScriptedServer::eventStream(
        {chunk(R"({"choices":[{"delta":{"content":"Hi"}}]})"), chunk(R"({"error":)" + each.error + "}"),
         chunk(R"({"choices":[{"delta":{"content":" never"}}]})")}));
    EXPECT_EQ(record.lines(), Lines{"text Hi"}) << each.error;
    // The failure is dereferenced next, so a case without one ends the whole test, including the
    // cases after it.
    ASSERT_TRUE(record.failure) << each.error;
    EXPECT_EQ(record.failure->value(), AgentFailure::Case(each.expected)) << each.error;
  }
}

// The body becomes the error's message as raw text; the `error` member is not picked out of it. No
// event may come before the failure.
TEST_F(OpenAIClientStreamTest, AStatusOtherThan200EndsTheStreamWithItsBody) {
  const testing::ProviderStreamRecord record =
      streamed(ScriptedServer::jsonReply(401, json::object({{"error", "bad key"}})));
  EXPECT_TRUE(record.events.empty());
  ASSERT_TRUE(record.failure);
  EXPECT_EQ(record.failure->value(), AgentFailure::Case(AgentError(AgentError::Http{401, R"({"error":"bad key"})"})));
}

TEST(OpenAIClientStreamErrors, ErrorCodesAndTypesMapToStatuses) {
  // Kinds match exactly, case included: `rate_limit_exceeded` gives 429 but `Rate_Limit_Exceeded`
  // gives none.
  const std::vector<std::pair<std::string, std::optional<int>>> kinds = {
      {"invalid_request_error", 400}, {"context_length_exceeded", 400}, {"invalid_api_key", 401},
      {"authentication_error", 401},  {"permission_error", 403},        {"permission_denied", 403},
      {"not_found_error", 404},       {"model_not_found", 404},         {"rate_limit_exceeded", 429},
      {"rate_limit_error", 429},      {"insufficient_quota", 429},      {"server_error", 500},
      {"api_error", 500},             {"internal_error", 500},          {"overloaded", 503},
      {"overloaded_error", 503},      {"engine_overloaded", 503},       {"service_unavailable", 503},
      {"timeout", 504},               {"timeout_error", 504},           {"Rate_Limit_Exceeded", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [kind, status] : kinds) EXPECT_EQ(OpenAIClient::errorKind(kind), status) << kind;
  EXPECT_EQ(OpenAIClient::streamError(json::parse(R"({"error":""})")), std::nullopt);
  // A null `error` counts as no error, so a chunk that carries the member without a value does not
  // end the stream.
  EXPECT_EQ(OpenAIClient::streamError(json::parse(R"({"error":null})")), std::nullopt);
  // 200 is no error status, so the code is passed over and the type decides: `timeout` gives 504.
  EXPECT_EQ(OpenAIClient::streamError(json::parse(R"({"error":{"code":200,"type":"timeout"}})")),
            AgentError(AgentError::Http{504, "Stream error"}));
}

TEST(OpenAIClientStreamUsage, CountsAreFoldedIntoUsage) {
  // Prompt tokens include the cached ones, which are taken out: 100 - 30 read - 50 written leaves
  // 20. The result stops at zero, as with 10 - 30 - 50. Reasoning is part of the output and cannot
  // exceed it, so 25 of 20 becomes 20. A count sent as a string is read as 0, and 7.9 is cut to 7.
  const std::vector<std::pair<std::string, LLMUsage>> cases = {
      {R"({"prompt_tokens":100,"completion_tokens":20,"prompt_tokens_details":{"cached_tokens":30}})",
       LLMUsage{70, 20, 30, 0, 0}},
      {R"({"prompt_tokens":100,"completion_tokens":20,"prompt_tokens_details":{"cached_tokens":30},
          "completion_tokens_details":{"reasoning_tokens":25}})",
       LLMUsage{70, 20, 30, 0, 20}},
      {R"({"prompt_tokens":100,"completion_tokens":10,
          "prompt_tokens_details":{"cached_tokens":30,"cache_write_tokens":50}})",
       LLMUsage{20, 10, 30, 50, 0}},
      {R"({"prompt_tokens":10,"prompt_tokens_details":{"cached_tokens":30,"cache_write_tokens":50}})",
       LLMUsage{0, 0, 30, 50, 0}},
      {R"({"prompt_tokens":"12","completion_tokens":7.9})", LLMUsage{0, 7, 0, 0, 0}},
  };
  for (const auto& [usage, expected] : cases) EXPECT_EQ(OpenAIClient::parseUsage(json::parse(usage)), expected) << usage;
}

}  // namespace
}  // namespace vorlix
