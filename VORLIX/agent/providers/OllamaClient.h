#pragma once

// The client of local models. A local model is served by an Ollama server
// through its native interface, or by any server that speaks Chat
// Completions; one configured endpoint decides which, and every request is
// built on the base address it resolves to. The encoding of the native
// chat form lives beside it (OllamaEncoding.cpp).

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "agent/providers/AgentLLMProvider.h"
#include "agent/providers/AnthropicMessage.h"
#include "agent/providers/LLMSystemBlock.h"
#include "agent/providers/LocalModelFacts.h"
#include "net/OwnedURLSession.h"

namespace vorlix {

class Defaults;
class OpenAIClient;

class OllamaClient final : public AgentLLMProvider {
 public:
  static constexpr std::string_view defaultModelName = "qwen3-coder:30b";
  static constexpr std::string_view chatUnavailable = "Local model chat is not available in this version.";

  struct ResolvedEndpoint {
    std::string resolvedEndpoint;
    bool isOpenAICompat = false;
    bool operator==(const ResolvedEndpoint&) const = default;
  };

  // Reads the service address from `defaults` (the standard ones when none)
  // now, on the caller's thread, for the compatible client.
  OllamaClient(std::string endpoint, OwnedURLSession owned, const Defaults* defaults = nullptr);
  // An owned session cancels its transfers and takes no more.
  ~OllamaClient() override;
  OllamaClient(const OllamaClient&) = delete;
  OllamaClient& operator=(const OllamaClient&) = delete;

  const std::string& endpoint() const { return endpoint_; }
  const OwnedURLSession& owned() const { return owned_; }
  const std::string& concreteModelName() const { return concreteModelName_; }
  void setConcreteModelName(std::string name) { concreteModelName_ = std::move(name); }
  std::optional<int> contextWindowOverride() const { return contextWindowOverride_; }
  void setContextWindowOverride(std::optional<int> window) { contextWindowOverride_ = window; }

  // A path ending in "v1" is a compatible server; a trailing "chat/completions"
  // or "api/chat" is dropped. A text that is no URL stays as it is, native.
  ResolvedEndpoint resolveEndpoint() const { return resolveEndpoint(endpoint_); }
  static ResolvedEndpoint resolveEndpoint(std::string_view endpoint);
  // `relative` after the base, joined with one "/".
  static std::string requestURL(std::string_view base, std::string_view relative);
  // A new client for the compatible endpoint on this client's session, which
  // it does not own.
  std::unique_ptr<OpenAIClient> compatChatClient() const;

  // Trimmed of blanks but not line breaks, lower-cased, ":latest" added when
  // the last "/" component has no tag: the one rule model names compare by.
  static std::string normalizedModelName(std::string_view name);

  // The facts of local models (LocalModelFacts.cpp); none of these throws
  // or logs, a failure is no answer. They block their thread.
  // One attempt, 3 s of silence at most: a POST of `body` when given, else a
  // GET; the reply's top-level object on a 200.
  static std::optional<nlohmann::json> fetchJSONObject(const std::string& url, const std::optional<nlohmann::json>& body,
                                                       HTTPSession& session);
  // "api/show" for the model named as given.
  static std::optional<OllamaModelInfo> showModel(std::string_view base, std::string_view model, HTTPSession& session);
  static OllamaModelInfo modelInfoFromShow(const nlohmann::json& reply);
  // From the cache while fresh, else asked again and cached; known facts are
  // published on the main queue.
  static std::optional<OllamaModelInfo> modelInfo(std::string_view base, std::string_view model, HTTPSession& session,
                                                  OllamaModelInfoCache::Clock::time_point now =
                                                      OllamaModelInfoCache::Clock::now());
  // The context length an "api/ps" reply says the model is loaded with.
  static std::optional<std::int64_t> parseLoadedContextLength(const nlohmann::json& reply, std::string_view model);

  AgentProviderID providerID() const override;
  AgentCredentialSource credentialSource() const override;
  // Not yet built: both fail with `chatUnavailable`.
  ProviderEventStream streamReply(const AgentModel& model, const std::vector<LLMSystemBlock>& blocks,
                                  const std::vector<AnthropicToolDef>& tools,
                                  const std::vector<AnthropicMessage>& messages, int maxOutputTokens,
                                  int thinkingBudget, bool thinkingOff) override;
  using AgentLLMProvider::streamReply;
  Task<std::expected<std::string, AgentFailure>> sendOnce(AgentModel model, std::string system, std::string user,
                                                          int maxOutputTokens) override;

  static constexpr std::string_view smallModelToolGuidance =
      "Only call a tool when the user's request needs one. For greetings, conversation, or questions you can answer "
      "directly, reply in plain text with no JSON.";

  // A system entry of the joined system text when there is one, then the
  // messages: assistant text with its calls, tool results as "tool" entries
  // (the rest of their message dropped), user text. Images, thinking and
  // provider-native parts are not sent.
  static std::vector<nlohmann::json> nativeMessages(std::span<const LLMSystemBlock> blocks,
                                                    std::span<const AnthropicMessage> messages);
  static nlohmann::json toolJSON(const AnthropicToolDef& tool);
  // A copy whose "type" lists become one type (the first that is not
  // "null"), in the schema and in its "properties", "items" and
  // "additionalProperties" below; every other key is passed as it is.
  static nlohmann::json schemaForOllama(const nlohmann::json& schema);
  // The guidance appended to a leading system entry, or a system entry of
  // its own in front.
  static std::vector<nlohmann::json> addToolGuidance(std::vector<nlohmann::json> messages);
 
 private:
  std::string endpoint_;
  OwnedURLSession owned_;
  std::string concreteModelName_{defaultModelName};
  std::optional<int> contextWindowOverride_;
  std::string serviceBaseURL_;
};

}  // namespace vorlix
