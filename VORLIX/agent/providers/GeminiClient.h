#pragma once

// The client of the Gemini interface: agent replies streamed from
// "streamGenerateContent" as server-sent events, side calls answered by
// "generateContent". The conversation goes as Gemini contents, the tools as
// function declarations with schemas cut to what the interface accepts, and
// every earlier function call with the thought signature its reply carried.
//
// The key travels in the "x-goog-api-key" header, never in an address, so
// no address of this client holds a secret. Immutable after construction;
// any number of requests may run at once.
//
//   GeminiClient client(key);
//   ProviderEventStream stream = client.streamReply(model, system, tools, messages, 8192, 0, true);

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "agent/model/AgentError.h"
#include "agent/model/AgentModel.h"
#include "agent/providers/AgentFailure.h"
#include "agent/providers/AgentLLMProvider.h"
#include "agent/providers/AnthropicMessage.h"
#include "agent/providers/AnthropicStreamEvent.h"
#include "agent/providers/GeminiThoughtSignatures.h"
#include "agent/providers/LLMUsage.h"
#include "agent/providers/ProviderEventStream.h"
#include "net/CancelSignal.h"
#include "net/OwnedURLSession.h"

namespace vorlix {

class Defaults;

// What one streamed reply has seen so far.
struct GeminiStreamState {
  std::optional<CanonicalStopReason> stopReason;
  bool sawToolCall = false;
};

class GeminiClient final : public AgentLLMProvider {
 public:
  static constexpr std::string_view label = "Gemini";
  static constexpr std::string_view keyHeader = "x-goog-api-key";
  static constexpr double requestTimeout = 60;
  static constexpr int attempts = 4;

  // What a request needs, copied into each stream so that its producer may
  // outlive the client; releasing an owning client still ends the stream.
  struct Endpoint {
    std::string apiKey;
    // The service address, ending in "/".
    std::string baseURL;
    std::shared_ptr<HTTPSession> session;
    // The maker's service, which gets the client identity (never a Gemini request).
    std::string serviceBaseURL;
  };

  // The addresses are read now, from the standard defaults when none are
  // given: the base is "vorlix.providers.gemini.baseURL". Without a lent
  // session the client makes the standard one and owns it.
  explicit GeminiClient(std::string apiKey, std::shared_ptr<HTTPSession> lent = nullptr,
                        const Defaults* defaults = nullptr);
  GeminiClient(const GeminiClient&) = delete;
  GeminiClient& operator=(const GeminiClient&) = delete;
  ~GeminiClient() override;

  const std::string& apiKey() const { return endpoint_.apiKey; }
  const OwnedURLSession& owned() const { return owned_; }
  const std::string& baseURL() const { return endpoint_.baseURL; }

  AgentProviderID providerID() const override { return AgentProviderID::gemini; }
  AgentCredentialSource credentialSource() const override { return AgentCredentialSource::userKey; }

  ProviderEventStream streamReply(const AgentModel& model, const std::vector<LLMSystemBlock>& blocks,
                                  const std::vector<AnthropicToolDef>& tools,
                                  const std::vector<AnthropicMessage>& messages, int maxOutputTokens,
                                  int thinkingBudget, bool thinkingOff) override;
  // Runs the request on the blocking pool; cancelling the task ends it.
  Task<std::expected<std::string, AgentFailure>> sendOnce(AgentModel model, std::string system, std::string user,
                                                          int maxOutputTokens) override;

  // The body of a streamed reply: sends the request and yields its events,
  // then one messageStopped; a failure ends it without one.
  static std::expected<void, AgentFailure> streamGenerate(const Endpoint& endpoint, const AgentModel& model,
                                                          std::span<const LLMSystemBlock> blocks,
                                                          std::span<const AnthropicToolDef> tools,
                                                          std::span<const AnthropicMessage> messages, int maxTokens,
                                                          std::optional<int> thinkingBudget,
                                                          const ProviderEventContinuation& out);
  // A side call's reply text, on the calling thread.
  static std::expected<std::string, AgentFailure> generateOnce(const Endpoint& endpoint, const AgentModel& model,
                                                               const std::string& system, const std::string& user,
                                                               int maxTokens, const CancelSignal* cancel = nullptr);

  // Requests.
  static bool isGemini3(std::string_view modelID);
  static nlohmann::json generationConfig(int maxTokens, std::optional<int> thinkingBudget);
  static nlohmann::json oneShotBody(std::string_view modelID, const std::string& system, const std::string& user,
                                    int maxTokens);

  // The stream and its replies.
  using EventSink = std::function<void(AnthropicStreamEvent)>;
  // One object of the stream: its events to `yield`, an error object as the error.
  static std::expected<void, AgentError> handleStreamChunk(
      const nlohmann::json& object, const EventSink& yield, GeminiStreamState& state,
      GeminiThoughtSignatures& signatures = GeminiThoughtSignatures::shared());
  static std::optional<CanonicalStopReason> finalStopReason(const GeminiStreamState& state);
  // None when the object carries no error object.
  static std::optional<AgentError> errorKind(const nlohmann::json& object);
  static LLMUsage parseUsage(const nlohmann::json& metadata);
  static std::expected<std::string, AgentFailure> decodeOneShotReply(std::string_view body);

  // Contents and tools.
  static nlohmann::json contentsJSON(std::span<const AnthropicMessage> messages, bool supportsVision, bool isGemini3,
                                     const GeminiThoughtSignatures& signatures = GeminiThoughtSignatures::shared());
  static nlohmann::json functionDeclaration(const AnthropicToolDef& tool);
  static nlohmann::json schemaForGemini(const nlohmann::json& schema);
  static const std::set<std::string, std::less<>>& allowedSchemaKeys();

 private:
  Endpoint endpoint_;
  OwnedURLSession owned_;
};

}  // namespace vorlix
