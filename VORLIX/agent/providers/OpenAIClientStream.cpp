// The streamed reply: chunks of choices whose deltas carry text and tool-call
// fragments, a finish reason near the end, a usage chunk, and errors a
// server reports inside a stream that began with status 200.

#include <algorithm>
#include <array>
#include <utility>

#include "agent/providers/OpenAIClient.h"
#include "base/AgentJSONValue.h"
#include "base/UUID.h"

namespace vorlix {

// Named rather than anonymous: the module compiles its files together.
namespace openai_chunks {

using nlohmann::json;
using stream_event::MessageStopped;
using stream_event::TextDelta;
using stream_event::ToolUse;

// Turns parsed stream chunks into events and keeps what must wait in StreamState.
// handleStreamChunk reports errors and usage at once, passes text through the tool gate and
// collects tool-call fragments by key. When the stream ends, finishStream joins the fragments into
// calls, releases or interprets the text still held, and closes with a stop event; failStream is
// the way out after an error. The member readers here answer null or zero for absent or mistyped
// fields, so servers that leave fields out or send null need no special cases.
const json* member(const json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  const auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

// Returns a pointer into the parsed chunk, which saves a copy but must not be kept after the chunk
// is gone. JSON null counts as absent, as in a "finish_reason" of null.
const std::string* textMember(const json& object, std::string_view key) {
  const json* value = member(object, key);
  return value != nullptr && value->is_string() ? &value->get_ref<const std::string&>() : nullptr;
}

// Zero stands for both a missing and a non-numeric count. A count written as a float is cut to its
// whole part: 12.0 gives 12.
std::int64_t countMember(const json& object, std::string_view key) {
  const json* value = member(object, key);
  if (value == nullptr || !value->is_number()) return 0;
  if (value->is_number_float()) return static_cast<std::int64_t>(value->get<double>());
  return value->get<std::int64_t>();
}

std::int64_t nestedCount(const json& object, std::string_view details, std::string_view key) {
  const json* inner = member(object, details);
  return inner != nullptr ? countMember(*inner, key) : 0;
}

// The key of a fragment: its "index", else the call the last fragment
// without one went to when this one continues it, else a new one.
std::int64_t fragmentKey(const json& fragment, const std::optional<std::string>& id,
                         OpenAIClient::StreamState& state) {
  // An explicit index decides alone and leaves lastToolIndex as it was.
  if (const json* index = member(fragment, "index"); index != nullptr && index->is_number_integer()) {
    return index->get<std::int64_t>();
  }
  if (state.lastToolIndex) {
    const auto last = state.pendingTools.find(*state.lastToolIndex);
    // A fragment without an id continues the last call, and so does one that repeats that call's
    // id. Three fragments with the ids "a", none and "b" thus make two calls, the first two
    // fragments sharing one key.
    const bool continues = !id || (last != state.pendingTools.end() && last->second.id == *id);
    if (continues) return *state.lastToolIndex;
  }
  // The number of pending calls is read before the caller inserts the new entry: with none pending
  // the key is the base itself, with one it is the base plus 1. As the entries grow, a later key
  // can't repeat an earlier synthetic one.
  const auto key = OpenAIClient::syntheticIndexBase + static_cast<std::int64_t>(state.pendingTools.size());
  state.lastToolIndex = key;
  return key;
}

// Merges one fragment into its pending call. Id and name replace what was there, and empty ones
// are ignored, so a later fragment with "name": "" can't erase the name the first one brought.
void addFragment(const json& fragment, OpenAIClient::StreamState& state) {
  std::optional<std::string> id;
  if (const std::string* text = textMember(fragment, "id"); text != nullptr && !text->empty()) id = *text;
  OpenAIClient::PendingTool& tool = state.pendingTools[fragmentKey(fragment, id, state)];
  if (id) tool.id = std::move(*id);
  const json* function = member(fragment, "function");
  if (function == nullptr || !function->is_object()) return;
  if (const std::string* name = textMember(*function, "name"); name != nullptr && !name->empty()) tool.name = *name;
  const json* arguments = member(*function, "arguments");
  if (arguments == nullptr) return;
  if (arguments->is_string()) {
    // String arguments are pieces of one JSON text, split at arbitrary points, so they are stored
    // unparsed and joined when the stream ends.
    tool.argumentChunks.push_back(arguments->get<std::string>());
  } else if (arguments->is_object()) {
    // Arguments sent as an object are complete already, so they replace the pieces gathered so far
    // instead of being appended to them.
    tool.argumentChunks = {jsonDataLenient(*arguments).value_or("{}")};
  }
}

// The finish reason is only noted here, because tool calls can still change what is reported at
// the end; a later reason overwrites an earlier one.
void handleChoice(const json& choice, OpenAIClient::StreamState& state, const OpenAIClient::EventSink& yield) {
  if (const std::string* reason = textMember(choice, "finish_reason")) {
    state.pendingStop = CanonicalStopReason::fromOpenAI(*reason);
  }
  // A whole completion carries "message" where a stream carries "delta".
  const json* message = member(choice, "delta");
  if (message == nullptr) message = member(choice, "message");
  if (message == nullptr || !message->is_object()) return;
  if (const std::string* content = textMember(*message, "content"); content != nullptr && !content->empty()) {
    // The gate may hold text back when it could be the start of a tool call written as prose. It
    // then returns nothing, and the text comes out in finishStream or failStream.
    if (std::optional<std::string> shown = state.toolGate.feed(*content)) yield(TextDelta{std::move(*shown)});
  }
  if (const json* calls = member(*message, "tool_calls"); calls != nullptr && calls->is_array()) {
    for (const json& fragment : *calls) {
      if (fragment.is_object()) addFragment(fragment, state);
    }
  }
}

struct AssembledCall {
  std::string id;
  std::string name;
  std::string input;
};

// Changes the state although it looks like a read: the ids it hands out depend on usedCallIds, so
// it belongs at the end of the stream, once per reply.
std::vector<AssembledCall> assembledCalls(OpenAIClient::StreamState& state) {
  std::vector<AssembledCall> calls;
  for (const auto& [key, tool] : state.pendingTools) {
    // Without a name there is no tool to run, so such an entry is dropped, and a reply with
    // nothing else counts as having no calls.
    if (tool.name.empty()) continue;
    std::string input;
    for (const std::string& chunk : tool.argumentChunks) input += chunk;
    const auto candidate = tool.id.empty() ? std::nullopt : std::optional<std::string_view>(tool.id);
    // A missing or empty id is passed as nullopt with the prefix for a made-up one. A call without
    // arguments gets "{}", so that its input is still a JSON object.
    calls.push_back({LocalToolCallText::uniqueCallID(candidate, "call_", state.usedCallIds), tool.name,
                     input.empty() ? std::string("{}") : std::move(input)});
  }
  return calls;
}

bool stoppedShort(const std::optional<CanonicalStopReason>& stop) {
  return stop && (stop->value() == CanonicalStopReason::maxTokens || stop->value() == CanonicalStopReason::other);
}

// Parses without exceptions: broken text gives a discarded value, which is not an object, so the
// answer is false.
bool isJSONObject(std::string_view text) { return json::parse(text, nullptr, false).is_object(); }

// Reconciles the server's reason with what was handed over. Calls turn an ordinary "stop" into
// toolUse, for the caller has tools to run; a reason such as maxTokens stands even then. With no
// reason at all, calls give toolUse, an end marker gives endTurn, and neither gives nullopt, which
// tells the caller that the stream just ended.
std::optional<CanonicalStopReason> finalReason(const std::optional<CanonicalStopReason>& pending, bool handedOver,
                                               bool sawDone) {
  if (!pending) {
    if (handedOver) return CanonicalStopReason::toolUse;
    if (sawDone) return CanonicalStopReason::endTurn;
    return std::nullopt;
  }
  switch (pending->value()) {
    case CanonicalStopReason::endTurn:
    case CanonicalStopReason::toolUse:
    case CanonicalStopReason::stopSequence:
      return handedOver ? CanonicalStopReason(CanonicalStopReason::toolUse) : *pending;
    default:
      return pending;
  }
}

struct ErrorKind {
  std::string_view name;
  int status;
};

// Names that may stand in an error's "code" or "type", with the status each is reported as.
// errorKind compares them exactly, case included.
constexpr std::array errorKinds = {
    ErrorKind{"invalid_request_error", 400}, ErrorKind{"context_length_exceeded", 400},
    ErrorKind{"invalid_api_key", 401},       ErrorKind{"authentication_error", 401},
    ErrorKind{"permission_error", 403},      ErrorKind{"permission_denied", 403},
    ErrorKind{"not_found_error", 404},       ErrorKind{"model_not_found", 404},
    ErrorKind{"rate_limit_exceeded", 429},   ErrorKind{"rate_limit_error", 429},
    ErrorKind{"insufficient_quota", 429},    ErrorKind{"server_error", 500},
    ErrorKind{"api_error", 500},             ErrorKind{"internal_error", 500},
    ErrorKind{"overloaded", 503},            ErrorKind{"overloaded_error", 503},
    ErrorKind{"engine_overloaded", 503},     ErrorKind{"service_unavailable", 503},
    ErrorKind{"timeout", 504},               ErrorKind{"timeout_error", 504},
};

}  // namespace openai_chunks

// Reads one chunk in a fixed order: error, usage, choices. An error ends the chunk at once, so
// text beside it isn't shown, though events from earlier chunks stand.
std::expected<void, AgentError> OpenAIClient::handleStreamChunk(const nlohmann::json& chunk, StreamState& state,
                                                                const EventSink& yield) {
  if (std::optional<AgentError> error = streamError(chunk)) return std::unexpected(std::move(*error));
  // Independent of the choices, so a last chunk with usage and an empty choices array still
  // reports its counts. A "usage" of null is skipped.
  if (const nlohmann::json* usage = openai_chunks::member(chunk, "usage"); usage != nullptr && usage->is_object()) {
    yield(stream_event::Usage{parseUsage(*usage)});
  }
  const nlohmann::json* choices = openai_chunks::member(chunk, "choices");
  if (choices != nullptr && choices->is_array()) {
    for (const nlohmann::json& choice : *choices) {
      if (choice.is_object()) openai_chunks::handleChoice(choice, state, yield);
    }
  }
  return {};
}

// Returns true when the caller should ask again without tools; in that case no stop event has been
// sent, so the turn is still open. With false the stop event was the last one. Structured calls
// take precedence, and the text is searched for written calls only when there are none.
bool OpenAIClient::finishStream(StreamState& state, bool sawDone, bool offeredTools, const EventSink& yield) {
  const std::vector<openai_chunks::AssembledCall> calls = openai_chunks::assembledCalls(state);
  bool handedOver = !calls.empty();
  if (handedOver) {
    // Held text goes out before the calls, which keeps the order in which the model wrote them.
    // Since real calls arrived, it is passed on as plain text.
    if (std::optional<std::string> held = state.toolGate.flush()) yield(stream_event::TextDelta{std::move(*held)});
    for (const openai_chunks::AssembledCall& call : calls) {
      // A reply cut short may have cut a call's arguments too.
      if (openai_chunks::stoppedShort(state.pendingStop) && !openai_chunks::isJSONObject(call.input)) continue;
      // With the reason "length" and the input {"path":"a the call is skipped, as it doesn't
      // parse, while a whole object beside it still goes out. handedOver stays true either way,
      // but finalReason keeps maxTokens, so the cut is still reported.
      yield(stream_event::ToolUse{call.id, call.name, call.input});
    }
  } else {
    LocalToolCallGate::Outcome outcome = state.toolGate.finish();
    if (auto* written = std::get_if<LocalToolCallGate::Calls>(&outcome)) {
      for (LocalToolCallText::Call& call : written->calls) {
        // A call written as text brings no id of its own to this point, so a fresh one is made to
        // match the tool's result to it later.
        std::string id = "ollama_call_" + UUID().string();
        yield(stream_event::ToolUse{std::move(id), std::move(call.name), std::move(call.inputJSON)});
      }
      // Replaces the server's reason, commonly "stop", since the text has turned out to be a call
      // that the caller must run.
      state.pendingStop = CanonicalStopReason::toolUse;
      handedOver = true;
    } else if (auto* toolLike = std::get_if<LocalToolCallGate::ToolLikeText>(&outcome)) {
      // A call of a tool it was not offered: asked again without tools.
      if (offeredTools) return true;
      // No tools were offered, so asking again without them would change nothing; the text is
      // shown as it stands.
      yield(stream_event::TextDelta{std::move(toolLike->text)});
    } else if (auto* text = std::get_if<LocalToolCallGate::Text>(&outcome)) {
      yield(stream_event::TextDelta{std::move(text->text)});
    }
  }
  yield(stream_event::MessageStopped{openai_chunks::finalReason(state.pendingStop, handedOver, sawDone)});
  return false;
}

// Text still held by the gate was part of the reply, so it is released before the error goes back
// to the caller. No stop event is sent.
AgentFailure OpenAIClient::failStream(StreamState& state, AgentFailure error, const EventSink& yield) {
  if (std::optional<std::string> held = state.toolGate.flush()) yield(stream_event::TextDelta{std::move(*held)});
  return error;
}

// Looks for the most exact form first: a numeric status, then a known name in "code", then one in
// "type". A chunk with "code": "rate_limit_exceeded" becomes an HTTP error 429, and an unknown
// name leaves a general error with the message.
std::optional<AgentError> OpenAIClient::streamError(const nlohmann::json& chunk) {
  const nlohmann::json* error = openai_chunks::member(chunk, "error");
  if (error == nullptr) return std::nullopt;
  if (error->is_string()) {
    const auto& text = error->get_ref<const std::string&>();
    // An empty string, like the null that falls through below, means no error; some servers may
    // send the field with each chunk.
    if (text.empty()) return std::nullopt;
    return AgentError(AgentError::Other{text});
  }
  if (!error->is_object()) return std::nullopt;
  const std::string* text = openai_chunks::textMember(*error, "message");
  std::string message = text != nullptr ? *text : std::string("Stream error");
  const nlohmann::json* code = openai_chunks::member(*error, "code");
  if (code != nullptr && code->is_number_integer()) {
    const auto status = code->get<std::int64_t>();
    // Integers outside 400 to 599 are not taken as a status; the search then goes on to "type".
    if (status >= 400 && status <= 599) return AgentError(AgentError::Http{static_cast<int>(status), message});
  }
  for (const char* key : {"code", "type"}) {
    if (const std::string* kind = openai_chunks::textMember(*error, key)) {
      if (const std::optional<int> status = errorKind(*kind)) return AgentError(AgentError::Http{*status, message});
    }
  }
  return AgentError(AgentError::Other{std::move(message)});
}

std::optional<int> OpenAIClient::errorKind(std::string_view text) {
  const auto* found = std::ranges::find(openai_chunks::errorKinds, text, &openai_chunks::ErrorKind::name);
  if (found == openai_chunks::errorKinds.end()) return std::nullopt;
  return found->status;
}

// Splits the prompt count into parts that don't overlap, so that they can be added or priced
// separately. With 1000 prompt tokens, 600 cached and 100 written to the cache, the input is 300.
// The inner and outer limits keep it from going below zero when a server's details exceed its
// total. Reasoning is a share of the completion, so 80 reported against 50 completion tokens is
// cut to 50.
LLMUsage OpenAIClient::parseUsage(const nlohmann::json& usage) {
  const std::int64_t prompt = openai_chunks::countMember(usage, "prompt_tokens");
  const std::int64_t completion = openai_chunks::countMember(usage, "completion_tokens");
  const std::int64_t cached = openai_chunks::nestedCount(usage, "prompt_tokens_details", "cached_tokens");
  const std::int64_t cacheWrite = openai_chunks::nestedCount(usage, "prompt_tokens_details", "cache_write_tokens");
  const std::int64_t reasoning = openai_chunks::nestedCount(usage, "completion_tokens_details", "reasoning_tokens");
  return LLMUsage{
      .input = std::max<std::int64_t>(0, std::max<std::int64_t>(0, prompt - cacheWrite) - cached),
      .output = completion,
      .cacheRead = cached,
      .cacheCreation = cacheWrite,
      .reasoning = std::max<std::int64_t>(0, std::min(completion, reasoning)),
  };
}

}  // namespace vorlix
