// The streamed reply: partly received blocks kept per index until their
// stop, complete pieces yielded as provider-neutral events; a whole message
// object and a one-shot reply read the same blocks at once.

#include <array>
#include <utility>

#include "agent/providers/AnthropicClient.h"
#include "agent/providers/ProviderJSONMembers.h"
#include "base/AgentJSONValue.h"
#include "base/TrimmedText.h"

namespace vorlix {
namespace {

using nlohmann::json;
using namespace stream_event;
using namespace provider_json;

// Turns the provider's JSON into neutral events. handleStreamEvent takes stream events one at a
// time and in order, with the same StreamState throughout a reply: a block's start files it under
// its index, deltas append fragments, and the stop joins them and yields the finished piece, while
// text and citations pass straight through. Tool calls whose input does not parse as an object
// wait in the state until the stop reason arrives. decodeMessageObject and decodeOneShotReply need
// no such state; the first returns a list of events, the second plain text or a failure.
std::string joined(const std::vector<std::string>& chunks) {
  std::string text;
  for (const std::string& chunk : chunks) text += chunk;
  return text;
}

// Moves the entry out and erases it, so a repeated stop for the same index finds nothing and
// yields nothing twice.
template <class Pending>
std::optional<Pending> take(std::map<std::int64_t, Pending>& pending, std::int64_t index) {
  const auto found = pending.find(index);
  if (found == pending.end()) return std::nullopt;
  Pending taken = std::move(found->second);
  pending.erase(found);
  return taken;
}

// Pairs an error name from the event body with an HTTP status. An error inside a stream arrives
// after the response has already started, so the status has to be derived from the name.
struct ErrorType {
  std::string_view type;
  int status;
};
constexpr std::array<ErrorType, 10> kErrorTypes = {{{"invalid_request_error", 400},
                                                    {"authentication_error", 401},
                                                    {"billing_error", 402},
                                                    {"permission_error", 403},
                                                    {"not_found_error", 404},
                                                    {"request_too_large", 413},
                                                    {"rate_limit_error", 429},
                                                    {"api_error", 500},
                                                    {"timeout_error", 504},
                                                    {"overloaded_error", 529}}};

using EventSink = AnthropicClient::EventSink;
using StreamState = AnthropicClient::StreamState;

// Files a new block under its index in the map for its type. Text needs no entry, since its deltas
// are passed on at once; only its start is announced.
void blockStarted(const json& event, const EventSink& yield, StreamState& state) {
  const std::optional<std::int64_t> index = integerMember(event, "index");
  const json* block = objectMember(event, "content_block");
  if (!index || block == nullptr) return;
  const std::string* type = textMember(*block, "type");
  if (type == nullptr) return;
  if (*type == "tool_use") {
    const std::string* id = textMember(*block, "id");
    const std::string* name = textMember(*block, "name");
    // Without an id and a name the call is not filed, so its later deltas and its stop find no
    // entry and are ignored.
    if (id != nullptr && name != nullptr) state.pendingTools[*index] = {*id, *name, {}};
  } else if (*type == "thinking") {
    AnthropicClient::PendingThinking thinking;
    if (const std::string* text = textMember(*block, "thinking"); text != nullptr && !text->empty()) {
      thinking.chunks.push_back(*text);
    }
    // The start may already carry part of the text or signature; later deltas are appended to it.
    if (const std::string* signature = textMember(*block, "signature")) thinking.signature = *signature;
    state.pendingThinking[*index] = std::move(thinking);
  } else if (*type == "redacted_thinking") {
    // Redacted thinking comes whole in the start event, so it only waits here for its stop.
    if (const std::string* data = textMember(*block, "data")) state.pendingThinking[*index] = {{}, {}, *data};
  } else if (*type == "text") {
    yield(TextBlockStarted{});
  } else {
    // Any type not named above is kept as the entire JSON object, so that it can be passed on with
    // its fields intact when it stops.
    state.pendingServer[*index] = {*block, {}};
  }
}

// Adds a fragment to the block filed under the event's index. An event without an index is
// dropped, even for text, which does not use the number.
void blockDelta(const json& event, const EventSink& yield, StreamState& state) {
  const std::optional<std::int64_t> index = integerMember(event, "index");
  const json* delta = objectMember(event, "delta");
  if (!index || delta == nullptr) return;
  const std::string* type = textMember(*delta, "type");
  if (type == nullptr) return;
  if (*type == "text_delta") {
    if (const std::string* text = textMember(*delta, "text")) yield(TextDelta{*text});
  } else if (*type == "input_json_delta") {
    const std::string* fragment = textMember(*delta, "partial_json");
    if (fragment == nullptr) return;
    // Both tool calls and server blocks receive their input as pieces of JSON text. A piece may
    // break off anywhere, so pieces are only collected here and parsed at the stop.
    if (const auto tool = state.pendingTools.find(*index); tool != state.pendingTools.end()) {
      tool->second.chunks.push_back(*fragment);
    }
    if (const auto server = state.pendingServer.find(*index); server != state.pendingServer.end()) {
      server->second.chunks.push_back(*fragment);
    }
  } else if (*type == "citations_delta") {
    const json* citation = objectMember(*delta, "citation");
    if (citation == nullptr) return;
    if (std::optional<AgentCitation> made = AgentCitation::fromProviderCitation(*citation)) {
      // Sent on arrival, so a citation reaches the consumer before its block has stopped.
      yield(Citation{std::move(*made)});
    }
  } else if (*type == "thinking_delta" || *type == "signature_delta") {
    const bool signature = *type == "signature_delta";
    const std::string* fragment = textMember(*delta, signature ? "signature" : "thinking");
    const auto thinking = state.pendingThinking.find(*index);
    if (fragment == nullptr || thinking == state.pendingThinking.end()) return;
    if (signature) {
      // Signature pieces are concatenated in order of arrival, just as the text chunks are when
      // the block stops.
      thinking->second.signature += *fragment;
    } else {
      thinking->second.chunks.push_back(*fragment);
    }
  }
}

// Closes the block under this index by trying the three maps in turn; the first match is removed
// and finished. A text block is in none of them, so its stop yields nothing.
void blockStopped(const json& event, const EventSink& yield, StreamState& state) {
  const std::optional<std::int64_t> index = integerMember(event, "index");
  if (!index) return;
  if (auto server = take(state.pendingServer, *index)) {
    if (std::optional<AgentServerBlock> block = AnthropicClient::finishServerBlock(std::move(*server))) {
      yield(ServerBlock{std::move(*block)});
    }
  } else if (auto thinking = take(state.pendingThinking, *index)) {
    AgentThinkingBlock block{joined(thinking->chunks), std::nullopt, std::move(thinking->redactedData)};
    // An empty signature is left as nullopt, so that isReplayable sees a missing signature and not
    // a blank one.
    if (!thinking->signature.empty()) block.signature = std::move(thinking->signature);
    if (block.isReplayable()) yield(Thinking{std::move(block)});
  } else if (auto tool = take(state.pendingTools, *index)) {
    std::string input = joined(tool->chunks);
    // A call without arguments sends no fragments, and an empty string is not valid JSON.
    if (input.empty()) input = "{}";
    // With exceptions off, a failed parse gives a discarded value, which is not an object. Cut-off
    // text and valid JSON of another kind, such as [1], are therefore both held until messageDelta
    // knows why the reply ended.
    if (json::parse(input, nullptr, false).is_object()) {
      yield(ToolUse{std::move(tool->id), std::move(tool->name), std::move(input)});
    } else {
      state.heldToolCalls.push_back({std::move(tool->id), std::move(tool->name), std::move(input)});
    }
  }
}

// Handles the end of the message. Held calls go out first, then a notice, then the stop, so a
// consumer that acts on MessageStopped has already seen every released call. Without a stop reason
// the held calls stay in the state.
void messageDelta(const json& event, const EventSink& yield, StreamState& state) {
  const json* delta = objectMember(event, "delta");
  if (const std::string* reason = delta != nullptr ? textMember(*delta, "stop_reason") : nullptr) {
    // A call whose input never parsed was cut off by the limit: dropped.
    if (*reason != "max_tokens") {
      // For other reasons the calls go out with their input text unchanged, so the consumer can
      // receive input that is not a JSON object.
      for (AnthropicClient::HeldToolCall& call : state.heldToolCalls) {
        yield(ToolUse{std::move(call.id), std::move(call.name), std::move(call.inputJSON)});
      }
    }
    state.heldToolCalls.clear();
    if (std::optional<std::string> notice =
            AnthropicClient::stopNotice(*reason, objectMember(*delta, "stop_details"))) {
      yield(Notice{std::move(*notice)});
    }
    yield(MessageStopped{CanonicalStopReason::fromAnthropic(*reason)});
  }
  // Usage follows MessageStopped within the same event, so a consumer that stops listening at the
  // stop would miss the final counts.
  if (const json* usage = objectMember(event, "usage")) {
    yield(Usage{AnthropicClient::parseUsage(*usage)});
    // A count of 0 is not reported.
    if (const auto count = AnthropicClient::webSearchRequestCount(*usage); count && *count >= 1) {
      yield(WebSearchRequests{*count});
    }
  }
}

}  // namespace

// Routes one event by its type. Unknown types, and events without a type, are ignored and count as
// success. Only an error event gives a failure, and whatever was yielded before it has already
// reached the consumer.
std::expected<void, AgentError> AnthropicClient::handleStreamEvent(const json& event, const EventSink& yield,
                                                                   StreamState& state) {
  const std::string* type = textMember(event, "type");
  if (type == nullptr) return {};
  if (*type == "message_start") {
    const json* message = objectMember(event, "message");
    if (const json* usage = message != nullptr ? objectMember(*message, "usage") : nullptr) {
      yield(Usage{parseUsage(*usage)});
    }
  } else if (*type == "content_block_start") {
    blockStarted(event, yield, state);
  } else if (*type == "content_block_delta") {
    blockDelta(event, yield, state);
  } else if (*type == "content_block_stop") {
    blockStopped(event, yield, state);
  } else if (*type == "message_delta") {
    messageDelta(event, yield, state);
  } else if (*type == "error") {
    return std::unexpected(errorFromEvent(event));
  } else if (*type == "message") {
    // A complete message object is decoded in one go and leaves the stream state untouched.
    for (AnthropicStreamEvent& decoded : decodeMessageObject(event)) yield(std::move(decoded));
  }
  return {};
}

// A missing count becomes 0. That does no harm to earlier reports, because the consumer of Usage
// keeps the largest value per field.
LLMUsage AnthropicClient::parseUsage(const json& usage) {
  const auto count = [&](std::string_view key) { return integerMember(usage, key).value_or(0); };
  return {.input = count("input_tokens"),
          .output = count("output_tokens"),
          .cacheRead = count("cache_read_input_tokens"),
          .cacheCreation = count("cache_creation_input_tokens"),
          .reasoning = 0};
}

// Returns nullopt when the usage has no such count, which differs from a reported 0.
std::optional<std::int64_t> AnthropicClient::webSearchRequestCount(const json& usage) {
  const json* server = objectMember(usage, "server_tool_use");
  return server != nullptr ? integerMember(*server, "web_search_requests") : std::nullopt;
}

// Gives the user a sentence for the two stop reasons that need explaining; all others return
// nullopt and no notice is sent. The details may be null, and then the category in parentheses is
// left out.
std::optional<std::string> AnthropicClient::stopNotice(std::string_view stopReason, const json* stopDetails) {
  if (stopReason == "refusal") {
    std::string notice = "The model declined to continue this reply";
    if (const std::string* category = stopDetails != nullptr ? textMember(*stopDetails, "category") : nullptr) {
      notice += " (" + *category + ")";
    }
    return notice + ". Rephrase the request, or switch to another model.";
  }
  if (stopReason == "model_context_window_exceeded") {
    return "The reply stopped because the conversation filled the model's context window. Start a new chat or "
           "compact this one to continue.";
  }
  return std::nullopt;
}

// A known name gives an Http error, for example overloaded_error becomes status 529. An unknown or
// missing name gives Other with the same text, and a missing message falls back to a fixed one.
AgentError AnthropicClient::errorFromEvent(const json& event) {
  const json* error = objectMember(event, "error");
  const std::string* message = error != nullptr ? textMember(*error, "message") : nullptr;
  std::string text = message != nullptr ? *message : std::string("Stream error");
  const std::string* type = error != nullptr ? textMember(*error, "type") : nullptr;
  for (const ErrorType& known : kErrorTypes) {
    if (type != nullptr && *type == known.type) return AgentError::Http{known.status, std::move(text)};
  }
  return AgentError::Other{std::move(text)};
}

// Completes a server block by putting the joined fragments in its input field. If there are none,
// or they do not parse, the block keeps the input it started with. A block that cannot be written
// out as JSON yields nullopt, and blockStopped then sends no event.
std::optional<AgentServerBlock> AnthropicClient::finishServerBlock(PendingServer pending) {
  json block = std::move(pending.block);
  const std::string input = joined(pending.chunks);
  if (!input.empty() && block.is_object()) {
    json parsed = json::parse(input, nullptr, false);
    if (!parsed.is_discarded()) block["input"] = std::move(parsed);
  }
  const std::string* type = textMember(block, "type");
  if (type == nullptr) return std::nullopt;
  try {
    // Sorted keys, and text that is not UTF-8 refuses to serialise.
    return AgentServerBlock{*type, block.dump(), 0};
  } catch (const json::exception&) {
    return std::nullopt;
  }
}

// Lists the events of a finished message in a fixed order: usage, then the content parts as they
// stand, then the stop reason.
std::vector<AnthropicStreamEvent> AnthropicClient::decodeMessageObject(const json& message) {
  std::vector<AnthropicStreamEvent> events;
  if (const json* usage = objectMember(message, "usage")) events.emplace_back(Usage{parseUsage(*usage)});
  const json* content = member(message, "content");
  if (content != nullptr && content->is_array()) {
    for (const json& part : *content) {
      const std::string* type = textMember(part, "type");
      if (type == nullptr) continue;
      if (*type == "text") {
        if (const std::string* text = textMember(part, "text")) {
          // A start goes before each text, so the consumer sees the same pair of events as in a
          // stream.
          events.emplace_back(TextBlockStarted{});
          events.emplace_back(TextDelta{*text});
        }
      } else if (*type == "thinking") {
        const std::string* signature = textMember(part, "signature");
        // Thinking without a signature is skipped, while redacted thinking below needs only its
        // data.
        if (signature == nullptr || signature->empty()) continue;
        const std::string* text = textMember(part, "thinking");
        events.emplace_back(Thinking{{text != nullptr ? *text : std::string(), *signature, std::nullopt}});
      } else if (*type == "redacted_thinking") {
        if (const std::string* data = textMember(part, "data")) {
          events.emplace_back(Thinking{{std::string(), std::nullopt, *data}});
        }
      } else if (*type == "tool_use") {
        const std::string* id = textMember(part, "id");
        const std::string* name = textMember(part, "name");
        if (id == nullptr || name == nullptr) continue;
        const json* input = member(part, "input");
        // Input is already parsed here and is turned back into text, because ToolUse carries a
        // string. A missing input, or one that cannot be written out, becomes an empty object.
        const std::optional<std::string> inputJSON = jsonDataLenient(input != nullptr ? *input : json::object());
        events.emplace_back(ToolUse{*id, *name, inputJSON.value_or("{}")});
      }
    }
  }
  if (const std::string* reason = textMember(message, "stop_reason")) {
    events.emplace_back(MessageStopped{CanonicalStopReason::fromAnthropic(*reason)});
  }
  return events;
}

// Extracts the text of a side call's reply. Usable text is returned whatever the stop reason, even
// if the limit cut it short; the reason is looked at only when the text is blank.
std::expected<std::string, AgentFailure> AnthropicClient::decodeOneShotReply(std::string_view body) {
  json reply;
  try {
    reply = json::parse(body);
  } catch (const json::parse_error& error) {
    return std::unexpected(AgentFailure::Other{"JSON parse error", error.what()});
  }
  const json* content = member(reply, "content");
  // An empty list passes this test and goes on to the blank-text checks below; a missing list, or
  // one with an element that is not an object, is a decoding error.
  const bool listOfObjects =
      content != nullptr && content->is_array() && std::ranges::all_of(*content, &json::is_object);
  if (!listOfObjects) return std::unexpected(AgentError(AgentError::Decoding{"missing content"}));
  std::string text;
  bool first = true;
  for (const json& part : *content) {
    const std::string* piece = textMember(part, "text");
    if (piece == nullptr) continue;
    // The flag, not the length of the text, decides on the separator: pieces "a" and "b" give two
    // lines, and an empty first piece still counts as a line.
    if (!first) text += '\n';
    text += *piece;
    first = false;
  }
  if (trimmedNonEmpty(text)) return text;
  const std::string* reason = textMember(reply, "stop_reason");
  if (reason != nullptr && *reason == "max_tokens") {
    return std::unexpected(
        AgentError(AgentError::Other{"The model used its whole output budget before writing any text (max_tokens)."}));
  }
  if (reason != nullptr && *reason == "refusal") {
    return std::unexpected(AgentError(AgentError::Other{CanonicalStopReason::noticeText("refusal")}));
  }
  // Blank text with any other stop reason is returned as a success, so callers must be ready for
  // an empty string.
  return text;
}

}  // namespace vorlix
