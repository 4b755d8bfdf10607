// What the Gemini interface sends back, in the provider-neutral vocabulary:
// the events of each streamed object, the closing stop reason, error
// objects, usage and the text of a one-shot reply.

#include <algorithm>
#include <string>
#include <utility>

#include "agent/providers/GeminiClient.h"
#include "agent/providers/ProviderJSONMembers.h"
#include "base/AsciiText.h"
#include "base/TextCase.h"
#include "base/UUID.h"

namespace vorlix {
namespace {

using nlohmann::json;
using namespace provider_json;

// "PROMPT_BLOCKED:" and the reason, when the prompt was blocked.
std::optional<std::string> blockedPromptReason(const json& object) {
  // The reason must be a non-empty string. A missing or empty one, or one of another type, counts
  // as not blocked.
  const json* feedback = objectMember(object, "promptFeedback");
  const std::string* reason = feedback != nullptr ? textMember(*feedback, "blockReason") : nullptr;
  if (reason == nullptr || reason->empty()) return std::nullopt;
  // Upper-casing gives one spelling per reason: "safety" becomes "PROMPT_BLOCKED:SAFETY".
  return "PROMPT_BLOCKED:" + uppercased(*reason);
}

// Compares without regard to case, so "stop" also ends the turn. Any other reason is kept in its
// upper-cased form: "malformed_function_call" becomes the other reason "MALFORMED_FUNCTION_CALL".
CanonicalStopReason stopReasonOf(const std::string& finishReason) {
  std::string upper = uppercased(finishReason);
  if (upper == "STOP") return CanonicalStopReason::endTurn;
  if (upper == "MAX_TOKENS") return CanonicalStopReason::maxTokens;
  return CanonicalStopReason::makeOther(std::move(upper));
}

// Missing or null args become "{}", so the tool call still carries a JSON object as its input.
std::string argumentsText(const json& call) {
  const json* args = objectMember(call, "args");
  try {
    return args != nullptr ? args->dump() : std::string("{}");
  } catch (const json::exception&) {
    // dump() throws when a string holds invalid UTF-8; the call then goes out with empty arguments
    // instead of ending the stream with an exception.
    return "{}";
  }
}

// One part may hold both text and a call; the text goes out first. The "thought" flag is not
// consulted here, unlike in visibleText.
void handlePart(const json& part, const GeminiClient::EventSink& yield, GeminiStreamState& state,
                GeminiThoughtSignatures& signatures) {
  if (const std::string* text = textMember(part, "text"); text != nullptr && !text->empty()) {
    yield(stream_event::TextDelta{*text});
  }
  const json* call = objectMember(part, "functionCall");
  const std::string* name = call != nullptr ? textMember(*call, "name") : nullptr;
  // A call without a string name is dropped before sawToolCall is set, so it does not turn the
  // stop reason into toolUse. An empty name still passes.
  if (name == nullptr) return;
  // Gemini's calls carry no id: the consumer keeps this one with the call.
  std::string id = "gemini_call_" + UUID().string();
  // Stored before the event goes out, so the consumer can already look the signature up by id
  // while handling the call, and before the id is moved away.
  if (const std::string* signature = textMember(part, "thoughtSignature"); signature != nullptr && !signature->empty()) {
    signatures.store(*signature, id);
  }
  state.sawToolCall = true;
  yield(stream_event::ToolUse{std::move(id), *name, argumentsText(*call)});
}

void handleCandidate(const json& candidate, const GeminiClient::EventSink& yield, GeminiStreamState& state,
                     GeminiThoughtSignatures& signatures) {
  // The latest finish reason wins. It also replaces a blocked-prompt reason set earlier from the
  // same object, and it counts even when the candidate has no content.
  if (const std::string* finish = textMember(candidate, "finishReason")) state.stopReason = stopReasonOf(*finish);
  const json* content = objectMember(candidate, "content");
  const json* parts = content != nullptr ? listMember(*content, "parts") : nullptr;
  if (parts == nullptr) return;
  for (const json& part : *parts) {
    if (part.is_object()) handlePart(part, yield, state, signatures);
  }
}

struct StatusCode {
  std::string_view status;
  int code;
};

// Used by errorKind when an error has no usable numeric code. The names are matched exactly, so
// "unavailable" in lower case finds no row.
constexpr StatusCode kStatusCodes[] = {
    {"INVALID_ARGUMENT", 400},  {"FAILED_PRECONDITION", 400}, {"OUT_OF_RANGE", 400}, {"UNAUTHENTICATED", 401},
    {"PERMISSION_DENIED", 403}, {"NOT_FOUND", 404},           {"ABORTED", 409},      {"ALREADY_EXISTS", 409},
    {"RESOURCE_EXHAUSTED", 429}, {"CANCELLED", 499},          {"UNKNOWN", 500},      {"INTERNAL", 500},
    {"DATA_LOSS", 500},         {"UNIMPLEMENTED", 501},       {"UNAVAILABLE", 503},  {"DEADLINE_EXCEEDED", 504},
};

AgentError missingContent() { return AgentError::Decoding{"Gemini: missing content"}; }

// The texts of the candidate's parts that are not thoughts, joined by line feeds.
std::string visibleText(const json* candidate) {
  // A null candidate, or one without a parts list, gives an empty string.
  const json* content = candidate != nullptr ? objectMember(*candidate, "content") : nullptr;
  const json* parts = content != nullptr ? listMember(*content, "parts") : nullptr;
  std::string joined;
  bool first = true;
  // The conditional yields a json by value, so the loop runs over a copy of the list that lives
  // until the loop ends.
  for (const json& part : parts != nullptr ? *parts : json::array()) {
    const json* thought = member(part, "thought");
    if (thought != nullptr && thought->is_boolean() && thought->get<bool>()) continue;
    const std::string* text = textMember(part, "text");
    if (text == nullptr) continue;
    // A flag rather than joined.empty(), because an empty first text still gets its line feed: ""
    // and "x" give "\nx".
    if (!first) joined += '\n';
    joined += *text;
    first = false;
  }
  return joined;
}

}  // namespace

// Handles one parsed object of the stream. The caller passes the same state for each object of a
// reply and asks finalStopReason once the stream is over.
std::expected<void, AgentError> GeminiClient::handleStreamChunk(const json& object, const EventSink& yield,
                                                                GeminiStreamState& state,
                                                                GeminiThoughtSignatures& signatures) {
  // Checked first, so an object with an error yields no events, even if it also has candidates.
  if (std::optional<AgentError> error = errorKind(object)) return std::unexpected(std::move(*error));
  if (const json* usage = objectMember(object, "usageMetadata")) yield(stream_event::Usage{parseUsage(*usage)});
  // Set before the candidates are read, so that a finishReason in the same object takes precedence
  // over the block.
  if (std::optional<std::string> blocked = blockedPromptReason(object)) {
    state.stopReason = CanonicalStopReason::makeOther(std::move(*blocked));
  }
  if (const json* candidates = listMember(object, "candidates")) {
    for (const json& candidate : *candidates) {
      if (candidate.is_object()) handleCandidate(candidate, yield, state, signatures);
    }
  }
  return {};
}

std::optional<CanonicalStopReason> GeminiClient::finalStopReason(const GeminiStreamState& state) {
  // Without a call the last recorded reason stands, or none if the stream gave no reason.
  if (!state.sawToolCall) return state.stopReason;
  // Running out of tokens outranks the call; every other reason, STOP included, becomes toolUse
  // once a call was seen.
  if (state.stopReason == CanonicalStopReason::maxTokens) return CanonicalStopReason::maxTokens;
  return CanonicalStopReason::toolUse;
}

std::optional<AgentError> GeminiClient::errorKind(const json& object) {
  const json* error = objectMember(object, "error");
  if (error == nullptr) return std::nullopt;
  const std::string* text = textMember(*error, "message");
  std::string message = text != nullptr ? *text : std::string("Stream error");
  // A numeric code outside 400 to 599 is passed over in favour of the status: code 200 with
  // "PERMISSION_DENIED" gives 403. The range check also ensures that the cast to int loses
  // nothing.
  if (const std::optional<std::int64_t> code = integerMember(*error, "code"); code && *code >= 400 && *code <= 599) {
    return AgentError::Http{static_cast<int>(*code), std::move(message)};
  }
  if (const std::string* status = textMember(*error, "status")) {
    const auto row = std::ranges::find(kStatusCodes, *status, &StatusCode::status);
    if (row != std::end(kStatusCodes)) return AgentError::Http{row->code, std::move(message)};
  }
  return AgentError::Other{std::move(message)};
}

LLMUsage GeminiClient::parseUsage(const json& metadata) {
  // A count that is missing or not an integer is taken as 0.
  const auto count = [&](std::string_view key) { return integerMember(metadata, key).value_or(0); };
  const std::int64_t prompt = count("promptTokenCount");
  const std::int64_t toolUsePrompt = count("toolUsePromptTokenCount");
  const std::int64_t candidates = count("candidatesTokenCount");
  const std::int64_t thoughts = count("thoughtsTokenCount");
  const std::int64_t cached = count("cachedContentTokenCount");
  LLMUsage usage;
  // The prompt count includes the cached tokens, which are reported apart: 100 + 20 - 30 gives 90.
  // With 100 prompt and 120 cached tokens the result is held at 0.
  usage.input = std::max<std::int64_t>(prompt + toolUsePrompt - cached, 0);
  usage.output = candidates + thoughts;
  usage.cacheRead = cached;
  // Reasoning is a part of output, so it is kept between 0 and output.
  usage.reasoning = std::max<std::int64_t>(std::min(usage.output, thoughts), 0);
  return usage;
}

std::expected<std::string, AgentFailure> GeminiClient::decodeOneShotReply(std::string_view body) {
  // With exceptions turned off, a parse failure comes back as a discarded value.
  const json reply = json::parse(body, nullptr, false);
  if (reply.is_discarded()) {
    return std::unexpected(AgentFailure::Other{"JSONParseError", "The Gemini reply is not valid JSON."});
  }
  if (!reply.is_object()) return std::unexpected(missingContent());
  // A block outranks any text in the reply.
  if (std::optional<std::string> blocked = blockedPromptReason(reply)) {
    return std::unexpected(AgentError(AgentError::Other{CanonicalStopReason::noticeText(*blocked)}));
  }
  const json* candidates = listMember(reply, "candidates");
  const json* candidate = candidates != nullptr && !candidates->empty() && candidates->front().is_object()
                              ? &candidates->front()
                              : nullptr;
  std::string text = visibleText(candidate);
  // Trimming serves just this test; the text is returned with its white space intact. Visible text
  // also wins over any finish reason, so a reply cut short by MAX_TOKENS is still returned.
  if (!trimmedWhiteSpace(text).empty()) return text;
  if (candidate == nullptr) return std::unexpected(missingContent());
  if (const std::string* finish = textMember(*candidate, "finishReason")) {
    const std::string upper = uppercased(*finish);
    if (upper == "MAX_TOKENS") {
      return std::unexpected(AgentError(
          AgentError::Other{"The model used its whole output budget before writing any text (MAX_TOKENS)."}));
    }
    if (upper != "STOP") return std::unexpected(AgentError(AgentError::Other{CanonicalStopReason::noticeText(upper)}));
  }
  // Content that holds no visible text, such as thoughts alone, is a valid blank reply; a
  // candidate without content is an error.
  if (member(*candidate, "content") == nullptr) return std::unexpected(missingContent());
  return text;
}

}  // namespace vorlix
