// The streamed request of each configuration: its body keys, its headers,
// and the four kinds of server the one client is built for.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "agent/providers/OllamaClient.h"
#include "agent/providers/OpenAIClient.h"
#include "agent/testing/OpenAIClientHarness.h"
#include "agent/testing/ScriptedServer.h"

namespace vorlix {
namespace {

using nlohmann::json;
using testing::OpenAIClientHarness;
using testing::ScriptedServer;

// Checks the request that OpenAIClient builds for streamed replies, mostly without sending it. The
// fixture's request() calls streamRequest with a fixed model, message and limit, and body() parses
// the JSON of the result, so a test varies just the configuration, the tools and the system
// blocks. Tests on keys and headers use a loopback address that is never contacted; one test runs
// a scripted server to see path, headers and events end to end. This message is the shared user
// turn of the built requests.
const std::vector<AnthropicMessage> hello = {
    OpenAIClientHarness::userSays("Hi")};

class OpenAIClientRequestTest : public ::testing::Test {
 protected:
  // The limit of 700 is fixed here and is the number the body test looks for under either key.
  HTTPRequest request(const OpenAIClient::Configuration& configuration, std::vector<AnthropicToolDef> tools,
                      std::vector<LLMSystemBlock> blocks = {OpenAIClientHarness::systemBlock("Be brief.")}) {
    auto made = OpenAIClient::streamRequest(configuration, OpenAIClientHarness::model("gpt-5"), blocks, tools, hello,
                                            700);
    // A failed build is recorded without ending the test, so the next line falls back to an empty
    // request instead of reading a missing value.
    EXPECT_TRUE(made);
    return made.value_or(HTTPRequest{});
  }
  json body(const OpenAIClient::Configuration& configuration, std::vector<AnthropicToolDef> tools,
            std::vector<LLMSystemBlock> blocks = {OpenAIClientHarness::systemBlock("Be brief.")}) {
    return json::parse(request(configuration, std::move(tools), std::move(blocks)).body);
  }

  OpenAIClientHarness harness;
};

// Tools and server vary separately, because each governs different keys: "tools" depends on
// whether there are any, "parallel_tool_calls" also on the server, and the limit's name on the
// server alone. A local server with a tool therefore gets "tools" but not the parallel key.
TEST_F(OpenAIClientRequestTest, BodyKeysFollowTheToolsAndTheServer) {
  struct Case {
    std::string name;
    std::optional<AgentProviderID> providerOverride;
    std::vector<AnthropicToolDef> tools;
    bool tools_sent;
    bool parallel_sent;
    std::string limit_key;
  };
  const std::vector<Case> cases = {
      {"OpenAI without tools", std::nullopt, {}, false, false, "max_completion_tokens"},
      {"OpenAI with a tool", std::nullopt, {OpenAIClientHarness::tool("read")}, true, true, "max_completion_tokens"},
      {"OpenRouter with a tool", AgentProviderID::openrouter, {OpenAIClientHarness::tool("read")}, true, true,
       "max_completion_tokens"},
      {"a local server without tools", AgentProviderID::ollama, {}, false, false, "max_tokens"},
      {"a local server with a tool", AgentProviderID::ollama, {OpenAIClientHarness::tool("read")}, true, false,
       "max_tokens"},
  };
  for (const Case& each : cases) {
    const json sent = body(harness.configuration("http://127.0.0.1:9/v1/chat/completions", each.providerOverride),
                           each.tools);
    EXPECT_EQ(sent.contains("tools"), each.tools_sent) << each.name;
    EXPECT_EQ(sent.contains("parallel_tool_calls"), each.parallel_sent) << each.name;
    EXPECT_EQ(sent[each.limit_key], 700) << each.name;
    // The two booleans add up to 1 when exactly one limit key is present, so sending both fails as
    // surely as sending neither.
    EXPECT_EQ(sent.contains("max_tokens") + sent.contains("max_completion_tokens"), 1) << each.name;
    EXPECT_EQ(sent["stream"], true) << each.name;
    EXPECT_EQ(sent["stream_options"], json::parse(R"({"include_usage":true})")) << each.name;
    EXPECT_EQ(sent["model"], "gpt-5") << each.name;
    // The local server gets the guidance in its system entry, only with tools.
    const bool guided = each.providerOverride == AgentProviderID::ollama && !each.tools.empty();
    // The guidance is joined to the caller's system text after a blank line, in the same entry,
    // not sent as a message of its own.
    EXPECT_EQ(sent["messages"][0]["content"],
              guided ? "Be brief.\n\n" + std::string(OllamaClient::smallModelToolGuidance) : "Be brief.")
        << each.name;
  }
}

// Compares the whole "tools" array, so an extra member in an entry would fail the test. The member
// order doesn't matter, since JSON objects compare by content.
TEST_F(OpenAIClientRequestTest, ToolsAreSentAsFunctionsWhateverTheirLoading) {
  AnthropicToolDef deferred = OpenAIClientHarness::tool("read");
  // A type given as a list checks that the schema passes through unchanged, without being reduced
  // to a single type.
  deferred.inputSchema = json::parse(R"({"type":["string","null"]})");
  EXPECT_EQ(body(harness.configuration("http://127.0.0.1:9/"), {deferred})["tools"],
            json::parse(R"([{"type":"function","function":{"name":"read","description":"Reads a file.",
                            "parameters":{"type":["string","null"]}}}])"));
}

// The fixture passes "gpt-5" as the model, so seeing the other id proves that the override wins.
TEST_F(OpenAIClientRequestTest, TheOverrideModelIsSent) {
  OpenAIClient::Configuration configuration = harness.configuration("http://127.0.0.1:9/");
  configuration.concreteModelOverride = "qwen3-coder:30b";
  EXPECT_EQ(body(configuration, {})["model"], "qwen3-coder:30b");
}

// Three configurations in turn: the plain one, one whose extra headers collide with the built-in
// ones, and one without a key.
TEST_F(OpenAIClientRequestTest, HeadersCarryTheKeyAndTheExtraHeadersButKeepTheContentType) {
  OpenAIClient::Configuration configuration = harness.configuration("http://127.0.0.1:9/");
  HTTPRequest sent = request(configuration, {});
  EXPECT_EQ(sent.headers.fields(),
            (std::vector<HttpHeaderFields::Field>{{"Accept", "text/event-stream"},
                                                  {"Authorization", "Bearer " + std::string(OpenAIClientHarness::testKey)},
                                                  {"Content-Type", "application/json"}}));
  EXPECT_EQ(sent.method, "POST");
  EXPECT_EQ(sent.timeout, 60);

  // The collisions end differently. The lower-case "authorization" replaces the bearer key, since
  // header names ignore case, while "Content-Type" keeps its JSON value because the body is JSON
  // whatever the caller adds.
  configuration.extraHeaders = {{"Content-Type", "text/plain"}, {"authorization", "Bearer other"}, {"X-Title", "V"}};
  sent = request(configuration, {});
  EXPECT_EQ(sent.headers.value("Content-Type"), "application/json");
  EXPECT_EQ(sent.headers.value("Authorization"), "Bearer other");
  EXPECT_EQ(sent.headers.value("X-Title"), "V");

  // With an empty key the header must be missing altogether, not sent as "Bearer " with nothing
  // after it. The extra headers are cleared too, as they would supply one.
  configuration.apiKey.clear();
  configuration.extraHeaders.clear();
  EXPECT_FALSE(request(configuration, {}).headers.value("Authorization"));
}

// The reported identity comes from the configuration: without a provider override it is OpenAI,
// also for hosted credits, which differ by their credential source. Path, model and extra header
// must reach the server alike in the four rows.
TEST_F(OpenAIClientRequestTest, EachConfigurationReachesItsServerAsItself) {
  struct Case {
    std::string name;
    std::optional<AgentProviderID> providerOverride;
    AgentCredentialSource source;
    AgentProviderID reported;
  };
  const std::vector<Case> cases = {
      {"OpenAI with the user's key", std::nullopt, AgentCredentialSource::userKey, AgentProviderID::openai},
      {"hosted credits", std::nullopt, AgentCredentialSource::vorlixManaged, AgentProviderID::openai},
      {"OpenRouter", AgentProviderID::openrouter, AgentCredentialSource::userKey, AgentProviderID::openrouter},
      {"a local server", AgentProviderID::ollama, AgentCredentialSource::userKey, AgentProviderID::ollama},
  };
  for (const Case& each : cases) {
    // One event holds both the text and the finish reason, so the reply is complete after a single
    // chunk.
    const ScriptedServer server({ScriptedServer::eventStream(
        {json::parse(R"({"choices":[{"delta":{"content":"ok"},"finish_reason":"stop"}]})")})});
    OpenAIClient::Configuration configuration = harness.configuration(server.url("/api/v1/chat/completions"),
                                                                      each.providerOverride);
    configuration.source = each.source;
    configuration.concreteModelOverride = "vendor/model-1";
    configuration.extraHeaders = {{"X-Title", "VORLIX"}};
    // Built just to read its identity; the request below goes out through the harness with the
    // same configuration.
    const OpenAIClient client(configuration);
    EXPECT_EQ(client.providerID(), each.reported) << each.name;
    EXPECT_EQ(client.credentialSource(), each.source) << each.name;

    // Two lines from one event: the text, then the stop that "stop" maps to.
    EXPECT_EQ(harness.streamHi(configuration).lines(), (std::vector<std::string>{"text ok", "stop endTurn"}))
        << each.name;
    const testing::SeenRequest seen = server.requests().at(0);
    EXPECT_EQ(seen.path, "/api/v1/chat/completions") << each.name;
    EXPECT_EQ(seen.body["model"], "vendor/model-1") << each.name;
    EXPECT_EQ(seen.headers.value("X-Title"), "VORLIX") << each.name;
    EXPECT_EQ(seen.headers.value("Accept"), "text/event-stream") << each.name;
  }
}

// Goes through three states of one setting: unset, a loopback address, and a plain-http address
// elsewhere, which is ignored in favour of the default.
TEST_F(OpenAIClientRequestTest, TheDefaultEndpointFollowsItsSetting) {
  EXPECT_EQ(OpenAIClient::defaultEndpoint(harness.defaults), "https://api.openai.com/v1/chat/completions");
  // The trailing slash is deliberate: joined with the path, the result must not contain a double
  // slash.
  harness.defaults.set("vorlix.providers.openai.baseURL", std::string("http://127.0.0.1:8080/"));
  EXPECT_EQ(OpenAIClient::defaultEndpoint(harness.defaults), "http://127.0.0.1:8080/v1/chat/completions");
  // A key must not travel in the clear to another machine.
  harness.defaults.set("vorlix.providers.openai.baseURL", std::string("http://example.com"));
  EXPECT_EQ(OpenAIClient::defaultEndpoint(harness.defaults), "https://api.openai.com/v1/chat/completions");
}

}  // namespace
}  // namespace vorlix
