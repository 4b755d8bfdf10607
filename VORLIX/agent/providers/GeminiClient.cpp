/*
 * Talks to the Gemini API in two ways: a streamed reply whose chunks become provider events, and a
 * one-shot call that returns text. Both build their request through modelRequest, send it with
 * StreamingHTTP, check the status and only then read the body. Streaming passes each JSON object
 * to handleStreamChunk with one state and yields the stop reason after the last; the one-shot call
 * collects the body and decodes it once. The constructor fills an Endpoint that both paths receive
 * as a copy, so neither has to reach back into the client for its settings.
 */
#include "agent/providers/GeminiClient.h"

#include <algorithm>
#include <utility>

#include "agent/providers/RequireOK.h"
#include "base/AgentJSONValue.h"
#include "base/AsciiText.h"
#include "base/AwaitBlocking.h"
#include "base/Defaults.h"
#include "base/TaskLocalsSnapshot.h"
#include "net/HttpURL.h"
#include "net/JsonLineReader.h"
#include "net/ResponseBody.h"
#include "net/ServiceAddresses.h"
#include "net/StreamingHTTP.h"

namespace vorlix {
namespace {

using nlohmann::json;

std::string baseAddress(const Defaults& defaults) {
  std::string base = configuredAddress(defaults, ServiceAddresses::gemini);
  // modelRequest appends "v1beta/models/" directly, so the base must end in exactly the slash that
  // a configured address may lack.
  if (!base.ends_with('/')) base.push_back('/');
  return base;
}

// A pasted key with a line break would add header fields of its own.
bool isSendableKey(std::string_view key) {
  // The cast matters where char is signed: bytes from 0x80 up would be negative there, count as
  // below 0x20 and be refused as control characters.
  return std::ranges::none_of(key, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

// Gemini wraps text in a list of parts, so even a single string becomes an array with one object.
json textParts(const std::string& text) { return json::array({json::object({{"text", text}})}); }

// The request of one method on the model, its body serialised; the key only
// in its header field.
std::expected<HTTPRequest, AgentFailure> modelRequest(const GeminiClient::Endpoint& endpoint, const AgentModel& model,
                                                      std::string_view method, const json& body) {
  HTTPRequest request;
  // The method brings its own colon, and for streaming its query too:
  // ":streamGenerateContent?alt=sse" follows the model id directly.
  request.url = endpoint.baseURL + "v1beta/models/" + model.rawValue + std::string(method);
  // Checked after joining, because the configured address and the model id both go into the URL as
  // they are.
  if (!isWellFormedHttpURL(request.url)) return std::unexpected(AgentError(AgentError::Other{"Invalid Gemini URL"}));
  if (!isSendableKey(endpoint.apiKey)) {
    return std::unexpected(
        AgentError(AgentError::Other{"The Gemini API key holds a line break or another control character."}));
  }
  // Serialising can fail, and doing it here turns that into an ordinary failure before anything is
  // sent.
  std::optional<std::string> data = jsonDataLenient(body);
  if (!data) return std::unexpected(AgentError(AgentError::Other{"Request body is not valid JSON"}));
  request.method = "POST";
  request.timeout = GeminiClient::requestTimeout;
  request.headers.set(GeminiClient::keyHeader, endpoint.apiKey);
  request.body = std::move(*data);
  return request;
}

// Settings shared by both calls. They differ in retryTimeouts, which is on for streaming and off
// for the one-shot request.
StreamingHTTP::BytesOptions requestOptions(const GeminiClient::Endpoint& endpoint, bool retryTimeouts,
                                           const CancelSignal* cancel) {
  StreamingHTTP::BytesOptions options;
  options.label = std::string(GeminiClient::label);
  options.maxAttempts = GeminiClient::attempts;
  options.retryTimeouts = retryTimeouts;
  // A borrowed pointer: the signal has to outlive the use of these options, so callers keep it in
  // their own frame.
  options.cancel = cancel;
  options.serviceBaseURL = endpoint.serviceBaseURL;
  return options;
}

json streamBody(const AgentModel& model, std::span<const LLMSystemBlock> blocks,
                std::span<const AnthropicToolDef> tools, std::span<const AnthropicMessage> messages, int maxTokens,
                std::optional<int> thinkingBudget) {
  // The form of the messages depends on the model, both on whether it takes images and on whether
  // it is a Gemini 3 model.
  json body = json::object(
      {{"contents", GeminiClient::contentsJSON(messages, model.supportsVision, GeminiClient::isGemini3(model.rawValue))},
       {"generationConfig", GeminiClient::generationConfig(maxTokens, thinkingBudget)}});
  // Without system text the field is left out altogether, not sent empty.
  if (const std::optional<std::string> system = LLMSystemBlock::joinedText(blocks)) {
    body["systemInstruction"] = json::object({{"role", "user"}, {"parts", textParts(*system)}});
  }
  if (!tools.empty()) {
    json declarations = json::array();
    for (const AnthropicToolDef& tool : tools) declarations.push_back(GeminiClient::functionDeclaration(tool));
    // The declarations share one entry of the tools array: three tools give one element holding
    // three functionDeclarations.
    body["tools"] = json::array({json::object({{"functionDeclarations", std::move(declarations)}})});
  }
  return body;
}

// The one-shot request on the blocking pool, with the task's notice sink;
// cancelling the task ends the transfer.
Task<std::expected<std::string, AgentFailure>> sideCall(GeminiClient::Endpoint endpoint, AgentModel model,
                                                        std::string system, std::string user, int maxTokens) {
  // The parameters are taken by value so that they live in the coroutine frame. The lambda below
  // refers to them, and to this signal, from the blocking pool while the coroutine is suspended.
  const CancelSignal cancel;
  // The handler holds a copy of the signal while generateOnce gets a pointer to the original, so
  // this relies on copies sharing one state.
  const CancelRegistration registration = TaskContext::current().onCancel([cancel] { cancel.cancel(); });
  // Taken before the switch to the pool, whose thread does not run as this task; locals.run then
  // puts the values in place around the call.
  const TaskLocalsSnapshot locals = TaskLocalsSnapshot::current();
  const auto call = [&] {
    return locals.run([&] { return GeminiClient::generateOnce(endpoint, model, system, user, maxTokens, &cancel); });
  };
  co_return co_await awaitBlocking(Qos::userInitiated, call);
}

}  // namespace

// Reads the settings once, into endpoint_. A null defaults means the standard ones.
GeminiClient::GeminiClient(std::string apiKey, std::shared_ptr<HTTPSession> lent, const Defaults* defaults)
    : owned_(OwnedURLSession::make(std::move(lent))) {
  const Defaults& settings = defaults != nullptr ? *defaults : Defaults::standard();
  endpoint_.apiKey = std::move(apiKey);
  endpoint_.baseURL = baseAddress(settings);
  endpoint_.session = owned_.session;
  endpoint_.serviceBaseURL = remoteServiceBaseURL(settings);
}

GeminiClient::~GeminiClient() { owned_.tearDown(); }

ProviderEventStream GeminiClient::streamReply(const AgentModel& model, const std::vector<LLMSystemBlock>& blocks,
                                              const std::vector<AnthropicToolDef>& tools,
                                              const std::vector<AnthropicMessage>& messages, int maxOutputTokens,
                                              int thinkingBudget, bool thinkingOff) {
  // No budget and a budget below 1 have the same effect later: generationConfig then sends no
  // thinkingConfig.
  const std::optional<int> budget = thinkingOff ? std::nullopt : std::optional<int>(thinkingBudget);
  // Captures copies and not the client, because the arguments are references that may be gone by
  // the time the stream's work runs.
  return providerEventStream([endpoint = endpoint_, model, blocks, tools, messages, maxOutputTokens,
                              budget](const ProviderEventContinuation& out) {
    return streamGenerate(endpoint, model, blocks, tools, messages, maxOutputTokens, budget, out);
  });
}

// Runs one streamed request from start to end. A failure is returned and not yielded, so events
// already passed to out stay delivered.
std::expected<void, AgentFailure> GeminiClient::streamGenerate(const Endpoint& endpoint, const AgentModel& model,
                                                               std::span<const LLMSystemBlock> blocks,
                                                               std::span<const AnthropicToolDef> tools,
                                                               std::span<const AnthropicMessage> messages,
                                                               int maxTokens, std::optional<int> thinkingBudget,
                                                               const ProviderEventContinuation& out) {
  auto request = modelRequest(endpoint, model, ":streamGenerateContent?alt=sse",
                              streamBody(model, blocks, tools, messages, maxTokens, thinkingBudget));
  if (!request) return std::unexpected(std::move(request.error()));
  request->headers.set("Accept", "text/event-stream");
  request->headers.set("Content-Type", "application/json");

  const CancelSignal cancel;
  // Registered before the request is sent, so that a cancel can also reach it while it waits for a
  // response or between attempts.
  out.onCancel([cancel] { cancel.cancel(); });
  auto sent = StreamingHTTP::bytes(*request, *endpoint.session, requestOptions(endpoint, true, &cancel));
  if (!sent) return std::unexpected(AgentFailure::fromRequest(sent.error()));
  // Now that there is a body, its own canceller is registered too, before the first read.
  out.onCancel(sent->body.canceller());
  if (auto ok = StreamingHTTP::requireOK(sent->body, sent->response, label); !ok) return ok;

  // Kept across chunks, because the final stop reason is worked out from what the whole stream
  // showed.
  GeminiStreamState state;
  // The callback can return no more than true or false, so a chunk's error is carried out of the
  // loop in this variable.
  std::optional<AgentError> reported;
  const EventSink yield = [&out](AnthropicStreamEvent event) { out.yield(std::move(event)); };
  const auto read = StreamingHTTP::forEachJSONObject(
      sent->body, sent->response.mimeType(), StreamingHTTP::LineMode::serverSentEvents, [&](json&& object) {
        auto handled = handleStreamChunk(object, yield, state);
        if (handled) return true;
        reported = std::move(handled.error());
        return false;
      });
  // Looked at before the read result: after the callback has stopped the loop, the chunk's own
  // error is the one to return, whatever the reader says.
  if (reported) return std::unexpected(AgentFailure(std::move(*reported)));
  if (!read) return std::unexpected(AgentFailure::from(read.error()));
  // Yielded once, at the very end. The failure paths return earlier, so a broken stream does not
  // look like a finished reply.
  out.yield(stream_event::MessageStopped{finalStopReason(state)});
  return {};
}

// Blocks the calling thread until the whole body is in, which is why sideCall runs it on the
// blocking pool.
std::expected<std::string, AgentFailure> GeminiClient::generateOnce(const Endpoint& endpoint, const AgentModel& model,
                                                                    const std::string& system, const std::string& user,
                                                                    int maxTokens, const CancelSignal* cancel) {
  auto request = modelRequest(endpoint, model, ":generateContent", oneShotBody(model.rawValue, system, user, maxTokens));
  if (!request) return std::unexpected(std::move(request.error()));
  request->headers.set("Content-Type", "application/json");

  auto sent = StreamingHTTP::bytes(*request, *endpoint.session, requestOptions(endpoint, false, cancel));
  if (!sent) return std::unexpected(AgentFailure::fromRequest(sent.error()));
  // requireOK returns a result without a value, so its error has to be wrapped again to fit the
  // string result.
  if (auto ok = StreamingHTTP::requireOK(sent->body, sent->response, label); !ok) return std::unexpected(ok.error());
  auto body = StreamingHTTP::collectBody(sent->body);
  if (!body) return std::unexpected(AgentFailure::from(body.error()));
  return decodeOneShotReply(*body);
}

Task<std::expected<std::string, AgentFailure>> GeminiClient::sendOnce(AgentModel model, std::string system,
                                                                      std::string user, int maxOutputTokens) {
  // Hands over a copy of endpoint_, so the coroutine does not read this member after it has
  // started.
  return sideCall(endpoint_, std::move(model), std::move(system), std::move(user), maxOutputTokens);
}

// Compares by prefix and without regard to case: "Gemini-3-pro" counts, "gemini-2.5-pro" does not.
bool GeminiClient::isGemini3(std::string_view modelID) { return asciiLowercased(modelID).starts_with("gemini-3"); }

json GeminiClient::generationConfig(int maxTokens, std::optional<int> thinkingBudget) {
  json config = json::object({{"maxOutputTokens", maxTokens}});
  // A budget of 0 is treated like none and leaves just maxOutputTokens; 2048 adds a thinkingConfig
  // with that budget and asks for no thoughts in the reply.
  if (thinkingBudget && *thinkingBudget >= 1) {
    config["thinkingConfig"] = json::object({{"thinkingBudget", *thinkingBudget}, {"includeThoughts", false}});
  }
  return config;
}

// Builds the body of a short call with as little thinking as the table sets for the model. The
// first row whose prefix fits decides both the thinking setting and the output limit.
json GeminiClient::oneShotBody(std::string_view modelID, const std::string& system, const std::string& user,
                               int maxTokens) {
  struct Row {
    // In lower case, since it is compared with the lowered model id.
    std::string_view prefix;
    json thinkingConfig;
    bool raisesTo4096;
  };
  // Tried in order: the longer "gemini-2.5-pro" before "gemini-2.5".
  static const Row rows[] = {
      {"gemini-3", json::object({{"thinkingLevel", "low"}}), true},
      {"gemini-2.5-pro", json::object({{"thinkingBudget", 128}}), true},
      {"gemini-2.5", json::object({{"thinkingBudget", 0}}), false},
  };
  const std::string lowered = asciiLowercased(modelID);
  json config = json::object({{"maxOutputTokens", maxTokens}});
  const auto row = std::ranges::find_if(rows, [&](const Row& each) { return lowered.starts_with(each.prefix); });
  // A model outside the table, such as "gemini-2.0-flash", keeps the caller's limit and gets no
  // thinkingConfig.
  if (row != std::end(rows)) {
    // A minimum, not a fixed value: 300 becomes 4096 and 8000 stays 8000. Thinking spends output
    // tokens as well, so where it stays on, a small limit could be used up before any text. The
    // row with a budget of 0 needs no such room.
    if (row->raisesTo4096) config["maxOutputTokens"] = std::max(maxTokens, 4096);
    config["thinkingConfig"] = row->thinkingConfig;
  }
  return json::object({{"systemInstruction", json::object({{"role", "user"}, {"parts", textParts(system)}})},
                       {"contents", json::array({json::object({{"role", "user"}, {"parts", textParts(user)}})})},
                       {"generationConfig", std::move(config)}});
}

}  // namespace vorlix
