/*
 * Builds the smallest request parts a test needs and a client configuration for a given endpoint,
 * then runs one turn and records its events. The configuration points into the harness's own
 * defaults, so the harness must outlive any client made from it.
 */
#include "agent/testing/OpenAIClientHarness.h"

#include "agent/testing/ProviderMessages.h"

namespace vorlix::testing {

// Vision is set explicitly after synthesis, so a test does not depend on what synthesized would
// choose for that id.
AgentModel OpenAIClientHarness::model(std::string id, bool supportsVision) {
  AgentModel model = AgentModel::synthesized(id, AgentProviderID::openai);
  model.supportsVision = supportsVision;
  return model;
}

AnthropicToolDef OpenAIClientHarness::tool(std::string name) {
  return AnthropicToolDef{.name = std::move(name),
                          .description = "Reads a file.",
                          .inputSchema = nlohmann::json::object({{"type", "object"}}),
                          .loading = AnthropicToolDef::Loading::deferred};
}

LLMSystemBlock OpenAIClientHarness::systemBlock(std::string text) { return {std::move(text), false, std::nullopt}; }

AnthropicMessage OpenAIClientHarness::userSays(std::string text) {
  return providerMessage(AgentRole::user, {AnthropicTextBlock{std::move(text)}});
}

OpenAIClient::Configuration OpenAIClientHarness::configuration(std::string endpoint,
                                                               std::optional<AgentProviderID> providerOverride) const {
  // Without an override the comparison is false, so the test key is used. Only the ollama provider
  // gets an empty key; any other override keeps the test key.
  const bool local = providerOverride == AgentProviderID::ollama;
  return OpenAIClient::Configuration{
      .apiKey = local ? std::string() : std::string(testKey),
      .endpoint = std::move(endpoint),
      .concreteModelOverride = std::nullopt,
      .providerOverride = providerOverride,
      .extraHeaders = {},
      .owned = OwnedURLSession::make(nullptr),
      .source = AgentCredentialSource::userKey,
      .defaults = &defaults,
      .serviceBaseURL = std::nullopt,
  };
}

ProviderStreamRecord OpenAIClientHarness::streamHi(OpenAIClient::Configuration configuration,
                                                   const std::vector<AnthropicToolDef>& tools) const {
  OpenAIClient client(std::move(configuration));
  // The stream is drained inside the return expression, while the local client is still alive;
  // only the finished record leaves the function.
  return readToEnd(client.streamReply(model("gpt-5"), {systemBlock("Be brief.")}, tools, {userSays("Hi")}, 1000));
}

}  // namespace vorlix::testing
