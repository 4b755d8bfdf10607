/*
 * Feeds literal JSON to the decoding of Anthropic replies and compares the whole result with what
 * is expected. The streaming tests build objects with the small helpers and pass them through
 * parse, which gives each one to handleStreamEvent with one shared state, so that a block's start,
 * deltas and stop can be joined across calls. One table covers streams that decode without an
 * error, another covers streams ended by an error event. The last test calls decodeOneShotReply,
 * which takes a complete body and needs neither the sink nor the state.
 */
#include <gtest/gtest.h>

#include "agent/providers/AnthropicClient.h"

namespace vorlix {
namespace {

using nlohmann::json;
using namespace stream_event;

// What one run left behind. Events yielded before a failure stay in the list beside the error, and
// an empty error means that every object was handled.
struct Parsed {
  std::vector<AnthropicStreamEvent> events;
  std::optional<AgentError> error;
};

// Feeds the objects in order, as the line reader hands them over, until one fails.
Parsed parse(const std::vector<std::string>& objects) {
  Parsed parsed;
  // One state serves the whole list. The id and name of a tool call come in its start object and
  // its input in later ones, so a fresh state for each object would lose the call.
  AnthropicClient::StreamState state;
  const AnthropicClient::EventSink yield = [&](AnthropicStreamEvent event) {
    parsed.events.push_back(std::move(event));
  };
  for (const std::string& object : objects) {
    // Malformed text in a row makes json::parse throw, which fails the test as an exception and
    // not as a parser error.
    auto handled = AnthropicClient::handleStreamEvent(json::parse(object), yield, state);
    if (!handled) {
      parsed.error = handled.error();
      // Later objects are not handed over. The error test relies on this: its end_turn comes after
      // the error and must leave no event.
      break;
    }
  }
  return parsed;
}

// Opens a tool call with an empty input object. The real input, if the row has one, follows as
// inputDelta fragments with the same index.
std::string toolStart(int index, const char* id) {
  return json::object(
             {{"type", "content_block_start"},
              {"index", index},
              {"content_block", {{"type", "tool_use"}, {"id", id}, {"name", "read_file"}, {"input", json::object()}}}})
      .dump();
}
// Callers pass the body as a braced list of pairs. The JSON library turns such a list into an
// object because each pair begins with a string.
std::string delta(int index, json body) {
  return json::object({{"type", "content_block_delta"}, {"index", index}, {"delta", std::move(body)}}).dump();
}
// The fragment is JSON text carried inside a string, so it may be cut anywhere, as in {"path":
// without a value. It need not parse until the pieces are joined.
std::string inputDelta(int index, const char* fragment) {
  return delta(index, {{"type", "input_json_delta"}, {"partial_json", fragment}});
}
std::string stop(int index) { return json::object({{"type", "content_block_stop"}, {"index", index}}).dump(); }
// Builds a message_delta without a usage field, which is why rows made with it expect no Usage
// event.
std::string stopReason(const char* reason) {
  return json::object({{"type", "message_delta"}, {"delta", {{"stop_reason", reason}}}}).dump();
}

// Each row is a complete stream with its full list of events. The rows cover joining, what is held
// back or dropped at a block's end, and input that must be ignored.
TEST(AnthropicStreamParserTest, EventsOfTheProvidersObjects) {
  // The category in stop_details takes the place of the raw reason in the notice: the row expects
  // (cyber) there, while MessageStopped still carries "refusal".
  const std::string refusal =
      R"({"type":"message_delta","delta":{"stop_reason":"refusal","stop_details":{"category":"cyber"}}})";
  const std::string thinkingStart =
      R"({"type":"content_block_start","index":0,"content_block":{"type":"thinking","thinking":""}})";
  // The input starts as {} and is replaced when the joined fragments parse: {"query": and
  // "vorlix"} give the query object. With the first fragment alone, the expected block keeps {}.
  const std::string searchStart =
      R"({"type":"content_block_start","index":2,"content_block":{"type":"server_tool_use","id":"srv_1","name":"web_search","input":{}}})";
  const std::string citation =
      R"({"type":"content_block_delta","index":3,"delta":{"type":"citations_delta","citation":{"type":"web_search_result_location","url":"https://a.example","title":"A","cited_text":"c"}}})";
  // The expected json has its keys in alphabetical order although the stream sends type first,
  // because the JSON library's default object sorts its keys and the citation is written out again
  // from it.
  AgentCitation cited;
  cited.json = R"({"cited_text":"c","title":"A","type":"web_search_result_location","url":"https://a.example"})";
  cited.url = "https://a.example";
  cited.title = "A";
  cited.citedText = "c";

  struct Case {
    // Printed when a comparison fails, since the events alone would not tell which row it was.
    std::string name;
    std::vector<std::string> objects;
    // The full output in order. An empty list is a real expectation: the row must yield nothing,
    // as with thinking that has no signature.
    std::vector<AnthropicStreamEvent> events;
  };
  // An unfinished tool call is decided after its block has stopped. With the input {"path":
  // nothing is yielded at the stop; a tool_use reason then releases the call with that raw text,
  // ahead of MessageStopped. With max_tokens the call is dropped, and the end_turn that follows
  // must not bring it back. A call without fragments gets "{}" as its input.
  const Case cases[] = {
      {"fragments of a tool call joined",
       {toolStart(1, "toolu_1"), inputDelta(1, R"({"path":)"), inputDelta(1, R"("a.txt"})"), stop(1)},
       {ToolUse{"toolu_1", "read_file", R"({"path":"a.txt"})"}}},
      {"a call without input", {toolStart(0, "toolu_2"), stop(0)}, {ToolUse{"toolu_2", "read_file", "{}"}}},
      {"an unfinished call held until tool_use",
       {toolStart(0, "toolu_3"), inputDelta(0, R"({"path":)"), stop(0), stopReason("tool_use")},
       {ToolUse{"toolu_3", "read_file", R"({"path":)"}, MessageStopped{CanonicalStopReason::toolUse}}},
      {"an unfinished call dropped on max_tokens",
       {toolStart(0, "toolu_4"), inputDelta(0, R"({"pa)"), stop(0), stopReason("max_tokens"), stopReason("end_turn")},
       {MessageStopped{CanonicalStopReason::maxTokens}, MessageStopped{CanonicalStopReason::endTurn}}},
      {"thinking with its signature",
       {thinkingStart, delta(0, {{"type", "thinking_delta"}, {"thinking", "a"}}),
        delta(0, {{"type", "thinking_delta"}, {"thinking", "b"}}),
        delta(0, {{"type", "signature_delta"}, {"signature", "s1"}}),
        delta(0, {{"type", "signature_delta"}, {"signature", "s2"}}), stop(0)},
       {Thinking{{"ab", "s1s2", std::nullopt}}}},
      {"thinking without a signature",
       {thinkingStart, delta(0, {{"type", "thinking_delta"}, {"thinking", "a"}}), stop(0)},
       {}},
      {"redacted thinking",
       {R"({"type":"content_block_start","index":4,"content_block":{"type":"redacted_thinking","data":"opaque"}})",
        stop(4)},
       {Thinking{{"", std::nullopt, "opaque"}}}},
      {"a refusal's notice",
       {refusal},
       {Notice{"The model declined to continue this reply (cyber). Rephrase the request, or switch to another model."},
        MessageStopped{CanonicalStopReason::makeOther("refusal")}}},
      {"a full context window",
       {stopReason("model_context_window_exceeded")},
       {Notice{"The reply stopped because the conversation filled the model's context window. Start a new chat or "
               "compact this one to continue."},
        MessageStopped{CanonicalStopReason::makeOther("model_context_window_exceeded")}}},
      {"no searches counted",
       {R"({"type":"message_delta","delta":{},"usage":{"output_tokens":7,"server_tool_use":{"web_search_requests":0}}})"},
       {Usage{{.output = 7}}}},
      {"two searches",
       {R"({"type":"message_delta","delta":{"stop_reason":"end_turn"},"usage":{"input_tokens":3,"output_tokens":9,"server_tool_use":{"web_search_requests":2}}})"},
       {MessageStopped{CanonicalStopReason::endTurn}, Usage{{.input = 3, .output = 9}}, WebSearchRequests{2}}},
      {"usage at the start, absent fields 0",
       {R"({"type":"message_start","message":{"usage":{"input_tokens":12,"cache_read_input_tokens":5,"cache_creation_input_tokens":"x"}}})"},
       {Usage{{.input = 12, .cacheRead = 5}}}},
      {"text blocks and a citation",
       {R"({"type":"content_block_start","index":3,"content_block":{"type":"text","text":"ignored"}})",
        delta(3, {{"type", "text_delta"}, {"text", "Hi"}}), citation, stop(3)},
       {TextBlockStarted{}, TextDelta{"Hi"}, Citation{cited}}},
      {"a server block with its input",
       {searchStart, inputDelta(2, R"({"query":)"), inputDelta(2, R"("vorlix"})"), stop(2)},
       {ServerBlock{{"server_tool_use",
                     R"({"id":"srv_1","input":{"query":"vorlix"},"name":"web_search","type":"server_tool_use"})", 0}}}},
      {"a server block whose input never parses",
       {searchStart, inputDelta(2, R"({"query":)"), stop(2)},
       {ServerBlock{
           {"server_tool_use", R"({"id":"srv_1","input":{},"name":"web_search","type":"server_tool_use"})", 0}}}},
      {"noise: pings, stops, unknown indexes, no type",
       {R"({"type":"ping"})", R"({"type":"message_stop"})", inputDelta(9, "{}"), stop(9), R"({"index":1})",
        R"({"type":"content_block_start","index":"1","content_block":{"type":"text"}})",
        R"({"type":"content_block_start","index":1,"content_block":{"type":"tool_use","id":"x"}})", stop(1)},
       {}},
      {"a whole message object",
       {R"({"type":"message","usage":{"input_tokens":4,"output_tokens":2},"content":[{"type":"text","text":"Hi"},
           {"type":"thinking","thinking":"t"},{"type":"thinking","thinking":"t","signature":"s"},{"type":"redacted_thinking","data":"d"},
           {"type":"tool_use","id":"toolu_9","name":"run"},{"text":"untyped"}],"stop_reason":"end_turn"})"},
       {Usage{{.input = 4, .output = 2}}, TextBlockStarted{}, TextDelta{"Hi"}, Thinking{{"t", "s", std::nullopt}},
        Thinking{{"", std::nullopt, "d"}}, ToolUse{"toolu_9", "run", "{}"},
        MessageStopped{CanonicalStopReason::endTurn}}},
  };
  for (const Case& c : cases) {
    // A new state for each row, so rows can reuse index 0 without seeing blocks of the row before.
    const Parsed parsed = parse(c.objects);
    // Vectors compare element by element, so order counts: the row with two searches wants the
    // stop first, then the usage, then the search count.
    EXPECT_EQ(parsed.events, c.events) << c.name;
    // Noise has to be skipped and not reported. An index sent as the string "1" or a tool_use
    // block without a name yields no event and no error.
    EXPECT_FALSE(parsed.error) << c.name;
  }
}

// Each error is sent between a text delta and an end_turn. The text must survive, and the end_turn
// must have no effect.
TEST(AnthropicStreamParserTest, AnErrorEventEndsTheStreamAfterWhatCameBefore) {
  struct Case {
    std::string error;
    AgentError expected;
  };
  // Known error types become HTTP statuses: overloaded_error gives 529 and request_too_large gives
  // 413. An unknown type becomes Other with the provider's message, and "Stream error" stands in
  // when there is no message or no error object.
  const Case cases[] = {
      {R"({"type":"error","error":{"type":"overloaded_error","message":"Overloaded"}})",
       AgentError::Http{529, "Overloaded"}},
      {R"({"type":"error","error":{"type":"request_too_large"}})", AgentError::Http{413, "Stream error"}},
      {R"({"type":"error","error":{"type":"teapot_error","message":"Short and stout"}})",
       AgentError::Other{"Short and stout"}},
      {R"({"type":"error"})", AgentError::Other{"Stream error"}},
  };
  for (const Case& c : cases) {
    const Parsed parsed =
        parse({delta(0, {{"type", "text_delta"}, {"text", "partial"}}), c.error, stopReason("end_turn")});
    EXPECT_EQ(parsed.events, std::vector<AnthropicStreamEvent>{TextDelta{"partial"}}) << c.error;
    // The left side is an optional. An empty one equals no AgentError, so a stream that reports
    // nothing fails here too.
    EXPECT_EQ(parsed.error, c.expected) << c.error;
  }
}

// Checks when a complete body counts as a reply and when it becomes a failure, above all for blank
// text.
TEST(AnthropicStreamParserTest, OneShotReplies) {
  struct Case {
    std::string body;
    std::expected<std::string, AgentFailure> result;
  };
  // Wraps the error as std::unexpected, so a row can give either plain text or a failure for the
  // same field.
  const auto failure = [](AgentError error) { return std::unexpected(AgentFailure(std::move(error))); };
  // Text blocks are joined with a line break and the tool_use between them is skipped, so "A" and
  // "B" give "A\nB". Blank text is judged by the stop reason: three spaces with end_turn come back
  // unchanged, but one space with refusal is a failure. An empty content array without a reason
  // gives an empty string, while absent content, a bare string in the array or a body that is an
  // array gives "missing content".
  const Case cases[] = {
      {R"({"content":[{"type":"text","text":"A"},{"type":"tool_use"},{"type":"text","text":"B"}]})", "A\nB"},
      {R"({"content":[{"type":"text","text":"   "}],"stop_reason":"end_turn"})", "   "},
      {R"({"content":[],"stop_reason":"max_tokens"})",
       failure(AgentError::Other{"The model used its whole output budget before writing any text (max_tokens)."})},
      {R"({"content":[{"type":"text","text":" "}],"stop_reason":"refusal"})",
       failure(AgentError::Other{"The model declined to continue this reply (refusal). Rephrase the request, or switch "
                                 "to another model."})},
      {R"({"content":[]})", ""},
      {R"({"id":"msg_1"})", failure(AgentError::Decoding{"missing content"})},
      {R"({"content":["A"]})", failure(AgentError::Decoding{"missing content"})},
      {R"([1])", failure(AgentError::Decoding{"missing content"})},
  };
  for (const Case& c : cases) EXPECT_EQ(AnthropicClient::decodeOneShotReply(c.body), c.result) << c.body;

  // A body cut off in the middle is not JSON at all. Just the kind of failure is checked, so the
  // wording of its message is left open.
  const auto broken = AnthropicClient::decodeOneShotReply("{\"content\":");
  // Has to stop the test, because calling error() on a result that holds a value is undefined
  // behaviour.
  ASSERT_FALSE(broken);
  EXPECT_TRUE(std::holds_alternative<AgentFailure::Other>(broken.error().value()));
}

}  // namespace
}  // namespace vorlix
