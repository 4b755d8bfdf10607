#pragma once

// What the OpenAI client's tests share: settings of their own (the service
// address among them), a client configuration aimed at a test server, and
// one streamed reply read to its end.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "agent/model/AgentModel.h"
#include "agent/providers/OpenAIClient.h"
#include "agent/testing/ProviderStreamRecord.h"
#include "base/Defaults.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix::testing {

// Where a test server takes the chat completions.
inline constexpr std::string_view kChatPath = "/v1/chat/completions";

struct OpenAIClientHarness {
  // The key of every test configuration; no output may show it.
  static constexpr std::string_view testKey = "sk-test-4f1c9a";

  static AgentModel model(std::string id, bool supportsVision = false);
  static AnthropicToolDef tool(std::string name);
  static LLMSystemBlock systemBlock(std::string text);
  static AnthropicMessage userSays(std::string text);

  // The user's-key configuration, or the OpenRouter or local one, with a
  // session of its own.
  OpenAIClient::Configuration configuration(std::string endpoint,
                                            std::optional<AgentProviderID> providerOverride = std::nullopt) const;

  // One turn of a user's "Hi" through a client of `configuration`.
  ProviderStreamRecord streamHi(OpenAIClient::Configuration configuration,
                                const std::vector<AnthropicToolDef>& tools = {}) const;

  ManualMainQueue queue;
  TemporaryFolder folder;
  Defaults defaults{folder.path(), queue};
};

}  // namespace vorlix::testing
