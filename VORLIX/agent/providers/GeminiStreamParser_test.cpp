// What the streamed objects and one-shot replies of the Gemini interface
// become: events, the closing stop reason, errors and usage.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "agent/providers/GeminiClient.h"
#include "base/TextCase.h"
#include "base/UUID.h"

namespace vorlix {
namespace {

using nlohmann::json;
using namespace stream_event;

// After an error, stop stays empty and events holds what was yielded before it.
struct Parsed {
  std::vector<AnthropicStreamEvent> events;
  std::optional<CanonicalStopReason> stop;
  std::optional<AgentError> error;
};

// Plays the part of a stream's consumer: one state across all objects, a sink that records events
// in order, and a halt at the first error. The signatures come from the caller so that a test can
// look them up afterwards.
Parsed parse(const std::vector<std::string>& objects, GeminiThoughtSignatures& signatures) {
  Parsed parsed;
  GeminiStreamState state;
  const GeminiClient::EventSink sink = [&](AnthropicStreamEvent event) { parsed.events.push_back(std::move(event)); };
  for (const std::string& object : objects) {
    auto handled = GeminiClient::handleStreamChunk(json::parse(object), sink, state, signatures);
    if (!handled) {
      parsed.error = handled.error();
      return parsed;
    }
  }
  parsed.stop = GeminiClient::finalStopReason(state);
  return parsed;
}

constexpr std::string_view kCall = R"({"functionCall": {"name": "read_file", "args": {"path": "a.txt"}}})";

// Splices the parts in as raw JSON, so a case can pass several parts, or malformed ones, separated
// by commas. An empty finish leaves the finishReason key out altogether.
std::string candidate(std::string_view parts, std::string_view finish = "") {
  std::string text = R"({"candidates": [{"content": {"role": "model", "parts": [)" + std::string(parts) + "]}";
  if (!finish.empty()) text += R"(, "finishReason": ")" + std::string(finish) + "\"";
  return text + "}]}";
}

TEST(GeminiStreamParser, EventsAndTheClosingStopReason) {
  struct Case {
    const char* name;
    std::vector<std::string> objects;
    std::vector<std::string> texts;
    int calls;
    std::optional<CanonicalStopReason> stop;
  };
  // The same call closes as toolUse after STOP but as maxTokens after MAX_TOKENS. The blocked
  // prompt with SAFETY shows the candidate's reason replacing the block. In the last case
  // everything of the wrong type is passed over, yet the call with an empty name still counts, so
  // the stream ends as toolUse without any finish reason.
  const Case cases[] = {
      {"text then a call, STOP",
       {candidate(R"({"text": "Reading"})"), candidate(std::string(kCall), "STOP")},
       {"Reading"},
       1,
       CanonicalStopReason::toolUse},
      {"text then a call, MAX_TOKENS",
       {candidate(R"({"text": "Reading"})"), candidate(std::string(kCall), "MAX_TOKENS")},
       {"Reading"},
       1,
       CanonicalStopReason::maxTokens},
      {"text alone, finished in lower case", {candidate(R"({"text": "Hi"})", "stop")}, {"Hi"}, 0,
       CanonicalStopReason::endTurn},
      {"no finish reason, no call", {candidate(R"({"text": "a"}, {"text": ""}, {"text": "b", "thought": true})")},
       {"a", "b"}, 0, std::nullopt},
      {"a blocked prompt, then SAFETY in the same object",
       {R"({"promptFeedback": {"blockReason": "other"}, "candidates": [{"finishReason": "SAFETY"}]})"},
       {},
       0,
       CanonicalStopReason::makeOther("SAFETY")},
      {"a blocked prompt alone", {R"({"promptFeedback": {"blockReason": "safety"}})"}, {}, 0,
       CanonicalStopReason::makeOther("PROMPT_BLOCKED:SAFETY")},
      {"a malformed call", {candidate(R"({"functionCall": {"args": {}}}, {"functionCall": {"name": 3}})",
                                      "malformed_function_call")},
       {}, 0, CanonicalStopReason::makeOther("MALFORMED_FUNCTION_CALL")},
      {"values of other types skipped",
       {R"({"candidates": [7, {"content": {"parts": "x"}}, {"content": []}], "usageMetadata": 3})",
        R"({"candidates": {"content": {}}, "promptFeedback": {"blockReason": ""}, "error": "text"})",
        candidate(R"(5, {"text": 5}, {"text": "ok", "functionCall": {"name": "", "args": null}})")},
       {"ok"},
       1,
       CanonicalStopReason::toolUse},
  };
  for (const Case& test : cases) {
    GeminiThoughtSignatures signatures;
    const Parsed parsed = parse(test.objects, signatures);
    // An assertion here ends the whole test, so later cases do not run after an unexpected error.
    ASSERT_FALSE(parsed.error) << test.name;
    std::vector<std::string> texts;
    int calls = 0;
    // Texts are compared in order but calls are just counted; how the two interleave is checked in
    // the next test.
    for (const auto& event : parsed.events) {
      if (const auto* delta = std::get_if<TextDelta>(&event)) texts.push_back(delta->text);
      if (std::holds_alternative<ToolUse>(event)) ++calls;
    }
    EXPECT_EQ(texts, test.texts) << test.name;
    EXPECT_EQ(calls, test.calls) << test.name;
    EXPECT_EQ(parsed.stop, test.stop) << test.name;
  }
}

// The first part holds text and a call, the second a call alone, which makes three events in part
// order, with the text ahead of the call it came with.
TEST(GeminiStreamParser, ACallGetsItsOwnIDItsArgumentsAndItsSignature) {
  GeminiThoughtSignatures signatures;
  const Parsed parsed = parse({candidate(R"({"text": "Let me look.", "functionCall": {"name": "ls", "args": null},
                                             "thoughtSignature": "sig-1"},
                                            {"functionCall": {"name": "cat", "args": {"path": "/a", "n": 2}},
                                             "thoughtSignature": ""})")},
                              signatures);
  // Must be an assertion, since the lines below index the events.
  ASSERT_EQ(parsed.events.size(), 3u);
  EXPECT_EQ(parsed.events[0], AnthropicStreamEvent(TextDelta{"Let me look."}));
  const auto& first = std::get<ToolUse>(parsed.events[1]);
  const auto& second = std::get<ToolUse>(parsed.events[2]);
  EXPECT_EQ(first.name, "ls");
  // Null args arrive as an empty object.
  EXPECT_EQ(first.inputJSON, "{}");
  // Compared as parsed JSON, so the order of keys in the dumped text does not matter.
  EXPECT_EQ(json::parse(second.inputJSON), json::parse(R"({"path": "/a", "n": 2})"));
  for (const std::string& id : {first.id, second.id}) {
    // The prefix has 12 characters and the UUID text 36, so 48 in all. Asserting the size first
    // keeps substr(12) within the string.
    ASSERT_EQ(id.size(), std::string("gemini_call_").size() + 36) << id;
    EXPECT_TRUE(id.starts_with("gemini_call_")) << id;
    EXPECT_TRUE(UUID::fromString(id.substr(12))) << id;
    // Upper-casing changes nothing, so the UUID is already in upper case.
    EXPECT_EQ(id.substr(12), uppercased(id.substr(12))) << id;
  }
  EXPECT_NE(first.id, second.id);
  EXPECT_EQ(signatures.lookup(first.id), "sig-1");
  EXPECT_EQ(signatures.lookup(second.id), std::nullopt) << "an empty signature stores nothing";
}

TEST(GeminiStreamParser, UsageOnEveryObjectThatCarriesIt) {
  GeminiThoughtSignatures signatures;
  const Parsed parsed = parse({R"({"usageMetadata": {"promptTokenCount": 10}, "candidates": [{"content":
                                   {"parts": [{"text": "a"}]}}]})",
                               R"({"usageMetadata": {"promptTokenCount": 10, "candidatesTokenCount": 4}})"},
                              signatures);
  LLMUsage first;
  first.input = 10;
  // Each event carries the counts of its own object and nothing is added up: input is 10 in both,
  // not 20 in the second.
  LLMUsage second = first;
  second.output = 4;
  // Usage comes before the text of the same object.
  EXPECT_EQ(parsed.events, (std::vector<AnthropicStreamEvent>{Usage{first}, TextDelta{"a"}, Usage{second}}));
}

// The second object carries candidates beside its error and the third follows it; neither adds an
// event, while the text sent before the error is kept.
TEST(GeminiStreamParser, AnErrorObjectEndsTheStreamAfterWhatCameBefore) {
  GeminiThoughtSignatures signatures;
  const Parsed parsed = parse({candidate(R"({"text": "partial"})"),
                               R"({"error": {"code": 429, "message": "quota"}, "candidates": [{"content":
                                   {"parts": [{"text": "ignored"}]}}]})",
                               candidate(R"({"text": "never"})")},
                              signatures);
  EXPECT_EQ(parsed.events, (std::vector<AnthropicStreamEvent>{TextDelta{"partial"}}));
  EXPECT_EQ(parsed.error, AgentError(AgentError::Http{429, "quota"}));
}

TEST(GeminiStreamParser, ErrorObjectsMapToTheAgentsErrors) {
  struct Case {
    const char* object;
    std::optional<AgentError> error;
  };
  // A code from 400 to 599 decides alone. With 200, 600 or the fractional 500.5 the status decides
  // instead, and a status that is unknown, in lower case or not a string leaves a plain error. A
  // message that is missing or not a string becomes "Stream error". An error member that is no
  // object is not an error at all.
  const Case cases[] = {
      {R"({"error": {"code": 429, "message": "Resource has been exhausted"}})",
       AgentError::Http{429, "Resource has been exhausted"}},
      {R"({"error": {"status": "UNAVAILABLE"}})", AgentError::Http{503, "Stream error"}},
      {R"({"error": {"code": 200, "status": "PERMISSION_DENIED", "message": "no"}})", AgentError::Http{403, "no"}},
      {R"({"error": {"code": 600, "status": "DEADLINE_EXCEEDED", "message": "slow"}})", AgentError::Http{504, "slow"}},
      {R"({"error": {"code": 500.5, "status": "INTERNAL"}})", AgentError::Http{500, "Stream error"}},
      {R"({"error": {"status": "unavailable", "message": "down"}})", AgentError::Other{"down"}},
      {R"({"error": {"status": "TEAPOT", "message": "brewing"}})", AgentError::Other{"brewing"}},
      {R"({"error": {"status": 503, "message": 7}})", AgentError::Other{"Stream error"}},
      {R"({"error": {}})", AgentError::Other{"Stream error"}},
      {R"({"error": "text"})", std::nullopt},
      {R"({"error": null})", std::nullopt},
      {R"({"candidates": []})", std::nullopt},
  };
  for (const Case& test : cases) EXPECT_EQ(GeminiClient::errorKind(json::parse(test.object)), test.error) << test.object;
}

TEST(GeminiStreamParser, UsageCounts) {
  // Arguments are in the order input, output, cacheRead, reasoning.
  const auto usage = [](std::int64_t input, std::int64_t output, std::int64_t cacheRead, std::int64_t reasoning) {
    LLMUsage value;
    value.input = input;
    value.output = output;
    value.cacheRead = cacheRead;
    value.reasoning = reasoning;
    return value;
  };
  struct Case {
    const char* metadata;
    LLMUsage usage;
  };
  // In the first case 100 - 120 is held at 0. In the second, output is 10 + 5 and reasoning the 5
  // within it. In the third, input is 100 + 20 - 30 = 90 and output 7 + 3 = 10; totalTokenCount is
  // not read. In the last, a number in quotes and a fraction both count as 0.
  const Case cases[] = {
      {R"({"promptTokenCount": 100, "cachedContentTokenCount": 120})", usage(0, 0, 120, 0)},
      {R"({"candidatesTokenCount": 10, "thoughtsTokenCount": 5})", usage(0, 15, 0, 5)},
      {R"({"promptTokenCount": 100, "toolUsePromptTokenCount": 20, "cachedContentTokenCount": 30,
           "candidatesTokenCount": 7, "thoughtsTokenCount": 3, "totalTokenCount": 130})",
       usage(90, 10, 30, 3)},
      {R"({"promptTokenCount": "100", "candidatesTokenCount": 1.5})", usage(0, 0, 0, 0)},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(GeminiClient::parseUsage(json::parse(test.metadata)), test.usage) << test.metadata;
  }
}

TEST(GeminiStreamParser, OneShotReplies) {
  const AgentFailure missing = AgentError(AgentError::Decoding{"Gemini: missing content"});
  const AgentFailure budget =
      AgentError(AgentError::Other{"The model used its whole output budget before writing any text (MAX_TOKENS)."});
  struct Case {
    const char* body;
    std::expected<std::string, AgentFailure> reply;
  };
  // The first two replies hold nothing but a thought: STOP makes that an empty success, MAX_TOKENS
  // the budget error. Texts keep their own white space, so " A " and "B\n" join to " A \nB\n", and
  // a blank "  " comes back as it is. STOP without content is missing content, while "safety" with
  // empty content gives the notice for "SAFETY". The blocked prompt fails although its candidate
  // has text.
  const Case cases[] = {
      {R"({"candidates": [{"content": {"parts": [{"text": "thinking", "thought": true}]}, "finishReason": "STOP"}]})",
       ""},
      {R"({"candidates": [{"content": {"parts": [{"text": "thinking", "thought": true}]},
                           "finishReason": "MAX_TOKENS"}]})",
       std::unexpected(budget)},
      {R"({"candidates": [{"content": {"parts": [{"text": " A "}, {"text": "B\n"}]}}]})", " A \nB\n"},
      {R"({"candidates": [{"content": {"parts": [{"text": ""}, {"thought": false, "text": "x"}]}}]})", "\nx"},
      {R"({"candidates": [{"content": {"parts": [{"text": "  "}]}}]})", "  "},
      {R"({"candidates": [{"finishReason": "STOP"}]})", std::unexpected(missing)},
      {R"({"candidates": []})", std::unexpected(missing)},
      {R"({})", std::unexpected(missing)},
      {R"([1, 2])", std::unexpected(missing)},
      {R"({"candidates": [{"content": {}, "finishReason": "safety"}]})",
       std::unexpected(AgentError(AgentError::Other{CanonicalStopReason::noticeText("SAFETY")}))},
      {R"({"promptFeedback": {"blockReason": "safety"}, "candidates": [{"content": {"parts": [{"text": "x"}]}}]})",
       std::unexpected(AgentError(AgentError::Other{CanonicalStopReason::noticeText("PROMPT_BLOCKED:SAFETY")}))},
      {"not json", std::unexpected(AgentFailure::Other{"JSONParseError", "The Gemini reply is not valid JSON."})},
  };
  for (const Case& test : cases) EXPECT_EQ(GeminiClient::decodeOneShotReply(test.body), test.reply) << test.body;
}

}  // namespace
}  // namespace vorlix
