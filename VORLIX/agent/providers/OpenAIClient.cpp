/*
 * Sends a conversation to a chat-completions endpoint and turns the streamed answer into provider
 * events. streamReply and streamChat both end in runStream, which builds the request with
 * streamRequest, lets readReply send it and feed each chunk to handleStreamChunk, and closes with
 * finishStream or failStream. A StreamState carries what was gathered from chunk to chunk and
 * lives for one attempt only; the configuration is fixed at construction and shared by the
 * streams. When the provider is overridden to Ollama, the same path changes the token limit's key,
 * filters the history, adds tool guidance and watches the text for tool names.
 */
#include "agent/providers/OpenAIClient.h"

#include <utility>

#include "agent/model/AgentModel.h"
#include "agent/providers/OllamaClient.h"
#include "agent/providers/RequireOK.h"
#include "base/AgentJSONValue.h"
#include "base/Defaults.h"
#include "net/CancelSignal.h"
#include "net/JsonLineReader.h"
#include "net/ServiceAddresses.h"
#include "net/StreamingHTTP.h"

namespace vorlix {

// Named rather than anonymous: the module compiles its files together.
namespace openai_request {

using nlohmann::json;

// Decided by the provider override alone, not by the endpoint, so a local address without the
// override is treated like the remote service.
bool isLocalServer(const OpenAIClient::Configuration& configuration) {
  return configuration.providerOverride == AgentProviderID::ollama;
}

// The schema goes out as it was given, unlike in OllamaClient::toolJSON, and this holds for a
// local server too.
json toolEntry(const AnthropicToolDef& tool) {
  return json::object({{"type", "function"},
                       {"function", json::object({{"name", tool.name},
                                                  {"description", tool.description},
                                                  {"parameters", tool.inputSchema}})}});
}

// Only a local server's gate has names to watch for; the others pass all text.
LocalToolCallText::TextSet offeredNames(const OpenAIClient::Configuration& configuration,
                                        std::span<const AnthropicToolDef> tools) {
  LocalToolCallText::TextSet names;
  if (!isLocalServer(configuration)) return names;
  for (const AnthropicToolDef& tool : tools) names.insert(tool.name);
  return names;
}

// The options keep only a pointer to the cancel signal, so the caller's signal has to outlive the
// request made with them.
StreamingHTTP::BytesOptions streamOptions(const OpenAIClient::Configuration& configuration,
                                          const CancelSignal& cancel) {
  StreamingHTTP::BytesOptions options;
  options.label = "OpenAI";
  options.retryTimeouts = true;
  options.cancel = &cancel;
  options.defaults = configuration.defaults;
  options.serviceBaseURL = configuration.serviceBaseURL;
  return options;
}

// The request, its status check and the reading of its chunks; how the
// reading ended, or the failure that ended it.
std::expected<StreamingHTTP::JsonReadEnd, AgentFailure> readReply(const OpenAIClient::Configuration& configuration,
                                                                   const HTTPRequest& request,
                                                                   OpenAIClient::StreamState& state,
                                                                   const OpenAIClient::EventSink& yield,
                                                                   const ProviderEventContinuation& out) {
  const CancelSignal cancel;
  // The handler holds its own copy of the signal, since it may be called after this function and
  // its local variable are gone. It is registered before sending, so that a cancel can also reach
  // a request that is still waiting for its response.
  out.onCancel([cancel] { cancel.cancel(); });
  auto sent = StreamingHTTP::bytes(request, *configuration.owned.session, streamOptions(configuration, cancel));
  if (!sent) return std::unexpected(AgentFailure::fromRequest(sent.error()));
  // Once there is a response, a cancel has to stop the body that is being read, so the body's own
  // canceller is registered.
  out.onCancel(sent->body.canceller());
  // The status is checked before the first chunk is read; otherwise an error reply would be parsed
  // as if it were part of the answer.
  if (auto ok = StreamingHTTP::requireOK(sent->body, sent->response, "OpenAI"); !ok) {
    return std::unexpected(ok.error());
  }
  // The callback can only say whether to go on, so a chunk's error is kept here until the reading
  // has stopped.
  std::optional<AgentError> carried;
  auto end = StreamingHTTP::forEachJSONObject(sent->body, sent->response.mimeType(),
                                              StreamingHTTP::LineMode::serverSentEvents, [&](json&& chunk) {
                                                auto handled = OpenAIClient::handleStreamChunk(chunk, state, yield);
                                                // True asks for the next chunk, false ends the
                                                // reading.
                                                if (handled) return true;
                                                carried = std::move(handled.error());
                                                return false;
                                              });
  // Looked at before end, because the callback itself stopped the reading in this case, and end
  // wouldn't tell what was wrong with the chunk.
  if (carried) return std::unexpected(AgentFailure(std::move(*carried)));
  if (!end) return std::unexpected(AgentFailure::from(end.error()));
  return *end;
}

// One attempt, and a second one without tools if finishStream asks for it. Both write to the same
// out, so the events of the first attempt are not taken back.
std::expected<void, AgentFailure> runStream(const OpenAIClient::Configuration& configuration,
                                            const AgentModel& model, std::span<const LLMSystemBlock> blocks,
                                            std::span<const AnthropicToolDef> tools,
                                            std::span<const AnthropicMessage> messages, int maxOutputTokens,
                                            const ProviderEventContinuation& out) {
  // A request that can't be built fails here, before anything is sent.
  auto request = OpenAIClient::streamRequest(configuration, model, blocks, tools, messages, maxOutputTokens);
  if (!request) return std::unexpected(AgentFailure(std::move(request.error())));
  // A repeat makes a new state, so nothing gathered in the first attempt leaks into the second.
  OpenAIClient::StreamState state(offeredNames(configuration, tools));
  // Holds out by reference, which is enough because the sink is used only while this call runs.
  const OpenAIClient::EventSink yield = [&out](AnthropicStreamEvent event) { out.yield(std::move(event)); };
  auto end = readReply(configuration, *request, state, yield, out);
  // The failure passes through failStream along with the state and the sink, and the caller gets
  // what that returns.
  if (!end) return std::unexpected(OpenAIClient::failStream(state, std::move(end.error()), yield));
  // Tells an answer closed by its done marker from one whose stream ended some other way.
  const bool sawDone = *end == StreamingHTTP::JsonReadEnd::done;
  // A true result means the request should be repeated. The third argument says whether tools were
  // offered, and so whether a repeat without them would differ at all. The repeat passes an empty
  // list, which also leaves the tool guidance out of a local request.
  if (!OpenAIClient::finishStream(state, sawDone, !tools.empty(), yield)) return {};
  // Without tools the gate passes all text, so this cannot repeat again.
  return runStream(configuration, model, blocks, {}, messages, maxOutputTokens, out);
}

}  // namespace openai_request

namespace openai_request {

// Settles the service address once, at construction, so later changes to the defaults don't reach
// this client. An address that is already set is kept, as with managedClient, and null defaults
// mean the standard ones.
OpenAIClient::Configuration withServiceBase(OpenAIClient::Configuration configuration) {
  if (!configuration.serviceBaseURL) {
    configuration.serviceBaseURL =
        remoteServiceBaseURL(configuration.defaults != nullptr ? *configuration.defaults : Defaults::standard());
  }
  return configuration;
}

}  // namespace openai_request

OpenAIClient::OpenAIClient(Configuration configuration)
    : configuration_(
          std::make_shared<const Configuration>(openai_request::withServiceBase(std::move(configuration)))) {}

// A stream's callback may share the configuration and keep it alive longer than the client, so
// tearDown is called here rather than left to the last holder.
OpenAIClient::~OpenAIClient() { configuration_->owned.tearDown(); }

// All trailing slashes are removed before the path is added, so "host//" gives
// "host/v1/chat/completions".
std::string OpenAIClient::defaultEndpoint(const Defaults& defaults) {
  std::string base = configuredAddress(defaults, ServiceAddresses::openAI);
  while (base.ends_with('/')) base.pop_back();
  return base + "/v1/chat/completions";
}

std::unique_ptr<OpenAIClient> OpenAIClient::managedClient(std::string token, const AgentModel& model,
                                                          std::shared_ptr<HTTPSession> session,
                                                          const Defaults* defaults) {
  const std::string serviceBase = remoteServiceBaseURL(defaults != nullptr ? *defaults : Defaults::standard());
  // Here the path has no leading slash, so one is added to the base if it's missing. The address
  // stored as serviceBaseURL stays without that addition.
  const std::string base = serviceBase.ends_with('/') ? serviceBase : serviceBase + "/";
  // The model is fixed through concreteModelOverride, so requests name this one even if
  // streamReply is later called with another. Without a provider override the client counts as
  // remote and reports itself as OpenAI.
  return std::make_unique<OpenAIClient>(Configuration{
      .apiKey = std::move(token),
      .endpoint = base + "api/v1/inference/openai/chat/completions",
      .concreteModelOverride = model.rawValue,
      .providerOverride = std::nullopt,
      .extraHeaders = {},
      .owned = OwnedURLSession::make(std::move(session)),
      .source = AgentCredentialSource::vorlixManaged,
      .defaults = defaults,
      .serviceBaseURL = serviceBase,
  });
}

AgentProviderID OpenAIClient::providerID() const {
  return configuration_->providerOverride.value_or(AgentProviderID::openai);
}

ProviderEventStream OpenAIClient::streamReply(const AgentModel& model, const std::vector<LLMSystemBlock>& blocks,
                                              const std::vector<AnthropicToolDef>& tools,
                                              const std::vector<AnthropicMessage>& messages, int maxOutputTokens,
                                              int /*thinkingBudget*/, bool /*thinkingOff*/) {
  // Everything is copied into the callback, which can then run after this call has returned; the
  // spans given to runStream point into those copies. The shared configuration keeps it
  // independent of the client object. The two thinking parameters have no effect here.
  return providerEventStream([configuration = configuration_, model, blocks, tools, messages,
                              maxOutputTokens](const ProviderEventContinuation& out) {
    return openai_request::runStream(*configuration, model, blocks, tools, messages, maxOutputTokens, out);
  });
}

// Runs the same path directly on the caller's spans, without copies, so they must stay valid until
// it returns.
std::expected<void, AgentFailure> OpenAIClient::streamChat(const AgentModel& model,
                                                           std::span<const LLMSystemBlock> blocks,
                                                           std::span<const AnthropicToolDef> tools,
                                                           std::span<const AnthropicMessage> messages,
                                                           int maxOutputTokens,
                                                           const ProviderEventContinuation& out) const {
  return openai_request::runStream(*configuration_, model, blocks, tools, messages, maxOutputTokens, out);
}

std::expected<HTTPRequest, AgentError> OpenAIClient::streamRequest(const Configuration& configuration,
                                                                   const AgentModel& model,
                                                                   std::span<const LLMSystemBlock> blocks,
                                                                   std::span<const AnthropicToolDef> tools,
                                                                   std::span<const AnthropicMessage> messages,
                                                                   int maxOutputTokens) {
  using nlohmann::json;
  // Decides four things below: the key of the token limit, the filtering of the history, the
  // guidance and the parallel call flag.
  const bool local = openai_request::isLocalServer(configuration);
  // A model set in the configuration wins over the one passed in. The usage option asks for token
  // counts within the stream, which otherwise carries none.
  json body = json::object({{"model", configuration.concreteModelOverride.value_or(model.rawValue)},
                            {"stream", true},
                            {"stream_options", json::object({{"include_usage", true}})},
                            {local ? "max_tokens" : "max_completion_tokens", maxOutputTokens}});
  std::vector<json> entries = messagesJSON(blocks, messages, model.supportsVision);
  if (local) {
    // Written calls sent back would teach a small model to write them again.
    entries = LocalToolCallText::filterHistory(std::move(entries));
    // Added after the filter, so the filter never sees the guidance, and only when there are tools
    // to give guidance about.
    if (!tools.empty()) entries = OllamaClient::addToolGuidance(std::move(entries));
  }
  body["messages"] = std::move(entries);
  // Without tools the key is left out altogether instead of being sent as an empty list.
  if (!tools.empty()) {
    json offered = json::array();
    for (const AnthropicToolDef& tool : tools) offered.push_back(openai_request::toolEntry(tool));
    body["tools"] = std::move(offered);
    if (!local) body["parallel_tool_calls"] = true;
  }
  return jsonPost(configuration, body, true);
}

// Only builds the request and sends nothing. The headers are set in order of precedence, as a
// later set replaces an earlier value of the same name.
std::expected<HTTPRequest, AgentError> OpenAIClient::jsonPost(const Configuration& configuration,
                                                              const nlohmann::json& body, bool streamed) {
  HTTPRequest request;
  request.url = configuration.endpoint;
  request.method = "POST";
  request.timeout = 60;
  if (streamed) request.headers.set("Accept", "text/event-stream");
  // An empty key gives no header at all, rather than a "Bearer" with nothing behind it.
  if (!configuration.apiKey.empty()) request.headers.set("Authorization", "Bearer " + configuration.apiKey);
  // An extra header may replace the authorization, never the content type.
  for (const auto& [name, value] : configuration.extraHeaders) request.headers.set(name, value);
  request.headers.set("Content-Type", "application/json");
  std::optional<std::string> serialized = jsonDataLenient(body);
  // A body that can't be serialized comes back as an error, so no request with an empty body can
  // leave here.
  if (!serialized) return std::unexpected(AgentError(AgentError::Other{"Request body is not valid JSON"}));
  request.body = std::move(*serialized);
  return request;
}

}  // namespace vorlix
