#pragma once

// The client of the Anthropic Messages interface, with the user's own key
// against the public endpoint or with the paired device's token against the
// maker's hosted-credit endpoint. A turn streams as provider-neutral
// events; earlier replies go back with their reasoning blocks and native
// parts exactly as the provider produced them. Immutable after
// construction: several streams and side calls may run at once.
//
//   AnthropicClient client(key, AnthropicClient::defaultEndpoint(), false, AgentCredentialSource::userKey,
//                          OwnedURLSession::make(nullptr));
//   ProviderEventStream stream = client.streamReply(model, blocks, tools, messages, 8000);

#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "agent/model/AgentError.h"
#include "agent/model/AgentModel.h"
#include "agent/providers/AgentFailure.h"
#include "agent/providers/AgentLLMProvider.h"
#include "agent/providers/AgentWebSearchMode.h"
#include "agent/providers/AnthropicMessage.h"
#include "agent/providers/AnthropicStreamEvent.h"
#include "agent/providers/ProviderEventStream.h"
#include "net/CancelSignal.h"
#include "net/OwnedURLSession.h"

namespace vorlix {

class Defaults;

class AnthropicClient final : public AgentLLMProvider {
 public:
  enum class ThinkingStyle : std::uint8_t { budgeted, adaptiveWhenBudgeted, adaptiveAlways };

  static constexpr std::string_view label = "Anthropic";
  static constexpr std::string_view apiVersion = "2023-06-01";
  static constexpr std::string_view toolUseIDAlphabet =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-";
  static constexpr std::string_view missingImageText = "[An attached image could not be loaded and was left out.]";

  // `settings` is where the maker's service address is read, which decides
  // whether requests carry the client identity; the standard store when none.
  // It is read here, on the main thread that owns the settings, not by the
  // request threads.
  AnthropicClient(std::string apiKey, std::string endpoint, bool bearerAuth, AgentCredentialSource source,
                  OwnedURLSession owned, const Defaults* settings = nullptr);
  // An owned session is torn down with the client, ending its transfers.
  ~AnthropicClient() override;
  AnthropicClient(const AnthropicClient&) = delete;
  AnthropicClient& operator=(const AnthropicClient&) = delete;

  // The setting "vorlix.providers.anthropic.baseURL" (else the public API
  // host) with "/v1/messages".
  static std::string defaultEndpoint(const Defaults& settings);
  static std::string defaultEndpoint();
  // Hosted credits: the device token as bearer key, posted under the
  // maker's service address; a session of its own unless one is lent.
  static std::unique_ptr<AnthropicClient> managedClient(std::string deviceToken,
                                                        std::shared_ptr<HTTPSession> session = nullptr,
                                                        const Defaults* settings = nullptr);

  const std::string& endpoint() const { return endpoint_; }
  bool bearerAuth() const { return bearer_auth_; }
  const OwnedURLSession& owned() const { return owned_; }

  AgentProviderID providerID() const override { return AgentProviderID::anthropic; }
  AgentCredentialSource credentialSource() const override { return source_; }
  // Thinking switched off sends no budget.
  ProviderEventStream streamReply(const AgentModel& model, const std::vector<LLMSystemBlock>& blocks,
                                  const std::vector<AnthropicToolDef>& tools,
                                  const std::vector<AnthropicMessage>& messages, int maxOutputTokens,
                                  int thinkingBudget, bool thinkingOff) override;
  using AgentLLMProvider::streamReply;
  Task<std::expected<std::string, AgentFailure>> sendOnce(AgentModel model, std::string system, std::string user,
                                                          int maxOutputTokens) override;

  // The blocking halves of the two operations, on the caller's thread.
  std::expected<void, AgentFailure> streamMessages(const AgentModel& model, std::span<const LLMSystemBlock> blocks,
                                                   std::span<const AnthropicToolDef> tools,
                                                   std::span<const AnthropicMessage> messages, int maxTokens,
                                                   std::optional<int> thinkingBudget,
                                                   const ProviderEventContinuation& out) const;
  std::expected<std::string, AgentFailure> sendOnceNow(const AgentModel& model, std::string_view system,
                                                       std::string_view user, int maxTokens,
                                                       const CancelSignal* cancel = nullptr) const;

  // Model tables, by prefixes of the lower-cased id.
  static ThinkingStyle thinkingStyle(const AgentModel& model);
  static bool supportsThinkingDisplayUpdates(const AgentModel& model);
  static std::string_view webSearchToolType(const AgentModel& model);

  // The request body and its extra header fields.
  struct RequestBody {
    nlohmann::json body;
    std::map<std::string, std::string> extraHeaders;
  };
  static RequestBody requestBody(const AgentModel& model, std::span<const LLMSystemBlock> blocks,
                                 std::span<const AnthropicToolDef> tools, std::span<const AnthropicMessage> messages,
                                 int maxTokens, std::optional<int> thinkingBudget,
                                 std::optional<AgentWebSearchMode> webSearch);
  static nlohmann::json systemBlocksJSON(std::span<const LLMSystemBlock> blocks);
  static std::optional<nlohmann::json> toolSearchDefinitions(std::span<const AnthropicToolDef> tools,
                                                             const AgentModel& model,
                                                             std::optional<AgentWebSearchMode> webSearch);
  static void addMessageCacheBreakpoint(nlohmann::json& messages);

  // Message encoding.
  static nlohmann::json messagesJSON(const AnthropicMessage& message, bool thinkingOn);
  static std::optional<nlohmann::json> contentBlocksJSON(const AnthropicContentBlock& block,
                                                         const AnthropicMessage& message);
  static std::vector<nlohmann::json> nativeContentParts(const AgentNativeReply& native);
  static std::string sanitizedToolUseID(std::string_view id);

  // The stream parser and its per-stream state.
  struct PendingTool {
    std::string id;
    std::string name;
    std::vector<std::string> chunks;
  };
  struct PendingThinking {
    std::vector<std::string> chunks;
    std::string signature;
    std::optional<std::string> redactedData;
  };
  struct PendingServer {
    nlohmann::json block;
    std::vector<std::string> chunks;
  };
  struct HeldToolCall {
    std::string id;
    std::string name;
    std::string inputJSON;
  };
  struct StreamState {
    std::map<std::int64_t, PendingTool> pendingTools;
    std::map<std::int64_t, PendingThinking> pendingThinking;
    std::map<std::int64_t, PendingServer> pendingServer;
    std::vector<HeldToolCall> heldToolCalls;
  };
  using EventSink = std::function<void(AnthropicStreamEvent)>;

  // Yields the events one streamed object stands for; an error event fails.
  static std::expected<void, AgentError> handleStreamEvent(const nlohmann::json& event, const EventSink& yield,
                                                           StreamState& state);
  static LLMUsage parseUsage(const nlohmann::json& usage);
  static std::optional<std::int64_t> webSearchRequestCount(const nlohmann::json& usage);
  static std::optional<std::string> stopNotice(std::string_view stopReason, const nlohmann::json* stopDetails);
  static AgentError errorFromEvent(const nlohmann::json& event);
  static std::optional<AgentServerBlock> finishServerBlock(PendingServer pending);
  static std::vector<AnthropicStreamEvent> decodeMessageObject(const nlohmann::json& message);

  // Side calls.
  static nlohmann::json oneShotBody(const AgentModel& model, std::string_view system, std::string_view user,
                                    int maxTokens);
  static std::expected<std::string, AgentFailure> decodeOneShotReply(std::string_view body);

 private:
  // The request of either operation, its headers in the order sent.
  HTTPRequest request(std::string body, const std::map<std::string, std::string>& extraHeaders, bool streamed) const;

  std::string api_key_;
  std::string endpoint_;
  bool bearer_auth_;
  AgentCredentialSource source_;
  OwnedURLSession owned_;
  std::string service_base_url_;

  // A copy for a stream that may outlive this client; it never ends the
  // session, which stays this client's.
  struct Borrowed {};
  AnthropicClient(Borrowed, const AnthropicClient& lender);
};

}  // namespace vorlix
