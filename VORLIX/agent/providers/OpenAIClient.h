#pragma once

// The client of every server that speaks the Chat Completions interface:
// OpenAI with the user's key, the maker's hosted credits, OpenRouter and
// OpenAI-compatible local servers. One class serves all four; they differ
// in the fields fixed at construction, and a local server (provider
// override `ollama`) also gets the small-model treatment: written tool
// calls recovered from its text, and a repeat without tools when it wrote
// a call of a tool it was not offered.
//
// The fields never change after construction, so one client may serve
// several requests at once; each stream owns its own state.

#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "agent/model/AgentError.h"
#include "agent/providers/AgentFailure.h"
#include "agent/providers/AgentLLMProvider.h"
#include "agent/providers/AnthropicMessage.h"
#include "agent/providers/AnthropicStreamEvent.h"
#include "agent/providers/LocalToolCallGate.h"
#include "agent/providers/ProviderEventStream.h"
#include "net/HTTPMessage.h"
#include "net/OwnedURLSession.h"

namespace vorlix {

class CancelSignal;
class Defaults;
struct AgentModel;

class OpenAIClient final : public AgentLLMProvider {
 public:
  struct Configuration {
    // Sent as a bearer token; empty sends no authorization header.
    std::string apiKey;
    // The complete chat-completions URL, posted to unchanged.
    std::string endpoint;
    // Sent instead of the model's own id.
    std::optional<std::string> concreteModelOverride;
    // None for OpenAI and the hosted credits; `openrouter`, or `ollama` for
    // a local compatible server.
    std::optional<AgentProviderID> providerOverride;
    // Added to every request, after the authorization header.
    std::map<std::string, std::string> extraHeaders;
    OwnedURLSession owned;
    AgentCredentialSource source = AgentCredentialSource::userKey;
    // Where the service address is read, which decides where the client
    // identity goes; the standard defaults when none.
    const Defaults* defaults = nullptr;
    // That address; the client reads it from `defaults` when it is made, on
    // the main thread that owns them, as its requests run on threads of
    // their own.
    std::optional<std::string> serviceBaseURL;
  };

  // A tool call being assembled from a stream's fragments.
  struct PendingTool {
    std::string id;
    std::string name;
    std::vector<std::string> argumentChunks;
  };

  // The state of one streamed reply.
  struct StreamState {
    explicit StreamState(LocalToolCallText::TextSet offered) : toolGate(std::move(offered)) {}

    std::map<std::int64_t, PendingTool> pendingTools;
    // The key the last fragment without an "index" went to.
    std::optional<std::int64_t> lastToolIndex;
    std::optional<CanonicalStopReason> pendingStop;
    LocalToolCallGate toolGate;
    LocalToolCallText::TextSet usedCallIds;
  };

  using EventSink = std::function<void(AnthropicStreamEvent)>;

  // Fragments without an "index" are keyed from here up, clear of the small
  // indexes servers send.
  static constexpr std::int64_t syntheticIndexBase = std::int64_t{1} << 40;

  // Reads the service address now unless the configuration has it.
  explicit OpenAIClient(Configuration configuration);
  // An owned session cancels its transfers and takes no more.
  ~OpenAIClient() override;
  OpenAIClient(const OpenAIClient&) = delete;
  OpenAIClient& operator=(const OpenAIClient&) = delete;

  const Configuration& configuration() const { return *configuration_; }

  // The setting "vorlix.providers.openai.baseURL" (the public API when it is
  // unset or unacceptable) with "/v1/chat/completions".
  static std::string defaultEndpoint(const Defaults& defaults);

  // The hosted-credit client: the service's inference path, the device
  // token as key, the model's id sent. A lent session is left alone.
  static std::unique_ptr<OpenAIClient> managedClient(std::string token, const AgentModel& model,
                                                     std::shared_ptr<HTTPSession> session = nullptr,
                                                     const Defaults* defaults = nullptr);

  AgentProviderID providerID() const override;
  AgentCredentialSource credentialSource() const override { return configuration_->source; }
  // The thinking budget is not read.
  ProviderEventStream streamReply(const AgentModel& model, const std::vector<LLMSystemBlock>& blocks,
                                  const std::vector<AnthropicToolDef>& tools,
                                  const std::vector<AnthropicMessage>& messages, int maxOutputTokens,
                                  int thinkingBudget, bool thinkingOff) override;
  using AgentLLMProvider::streamReply;
  Task<std::expected<std::string, AgentFailure>> sendOnce(AgentModel model, std::string system, std::string user,
                                                          int maxOutputTokens) override;

  // One streamed request, its events yielded into `out`; a local server's
  // reply that wrote a call of a tool it was not offered is asked again
  // without tools, into the same stream.
  std::expected<void, AgentFailure> streamChat(const AgentModel& model, std::span<const LLMSystemBlock> blocks,
                                               std::span<const AnthropicToolDef> tools,
                                               std::span<const AnthropicMessage> messages, int maxOutputTokens,
                                               const ProviderEventContinuation& out) const;

  // The streamed request as it goes out; fails only when the body cannot
  // be written.
  static std::expected<HTTPRequest, AgentError> streamRequest(const Configuration& configuration,
                                                              const AgentModel& model,
                                                              std::span<const LLMSystemBlock> blocks,
                                                              std::span<const AnthropicToolDef> tools,
                                                              std::span<const AnthropicMessage> messages,
                                                              int maxOutputTokens);

  // The stream's chunks. handleStreamChunk fails with an error the chunk
  // carries; finishStream answers whether the request must be repeated
  // without tools; failStream yields held text and gives the error back.
  static std::expected<void, AgentError> handleStreamChunk(const nlohmann::json& chunk, StreamState& state,
                                                           const EventSink& yield);
  static bool finishStream(StreamState& state, bool sawDone, bool offeredTools, const EventSink& yield);
  static AgentFailure failStream(StreamState& state, AgentFailure error, const EventSink& yield);
  static std::optional<AgentError> streamError(const nlohmann::json& chunk);
  // The HTTP-like status of a provider's error code or type.
  static std::optional<int> errorKind(std::string_view text);
  static LLMUsage parseUsage(const nlohmann::json& usage);

  // The "messages" array: a system entry, then each message's entries; an
  // image that cannot be used is left out.
  static std::vector<nlohmann::json> messagesJSON(std::span<const LLMSystemBlock> blocks,
                                                  std::span<const AnthropicMessage> messages, bool supportsVision);
  // At most the last 40 characters, on the call and on its result alike.
  static std::string callID(std::string_view id);

  // One completion without streaming, blocking this thread; the reply's
  // text.
  static std::expected<std::string, AgentFailure> sendOnceWith(const Configuration& configuration,
                                                               const AgentModel& model, std::string_view system,
                                                               std::string_view user, int maxOutputTokens,
                                                               const CancelSignal* cancel);
  static std::expected<HTTPRequest, AgentError> oneShotRequest(const Configuration& configuration,
                                                               const AgentModel& model, std::string_view system,
                                                               std::string_view user, int maxOutputTokens);
  static std::expected<std::string, AgentFailure> decodeOneShotReply(std::string_view data);
  static bool isReasoningModel(std::string_view id);
  static bool acceptsLowEffort(std::string_view id);

 private:
  // A JSON POST to the endpoint with the key and the extra headers; a
  // streamed one accepts server-sent events.
  static std::expected<HTTPRequest, AgentError> jsonPost(const Configuration& configuration,
                                                         const nlohmann::json& body, bool streamed);

  // Shared with the streams still running when the client goes.
  std::shared_ptr<const Configuration> configuration_;
};

}  // namespace vorlix
