// The Gemini client against a server on 127.0.0.1 that speaks the
// interface's wire format: the requests it sends (method, path, header
// fields and parsed body), the events of a streamed reply, side calls, and
// what the key never reaches.

#include "agent/providers/GeminiClient.h"

#include <future>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "agent/testing/ProviderStreamRecord.h"
#include "agent/testing/ScriptedServer.h"
#include "base/Defaults.h"
#include "base/testing/BlockingWait.h"
#include "base/testing/LogCapture.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"
#include "net/testing/LoopbackServer.h"

namespace vorlix {
namespace {

using nlohmann::json;
using testing::LoopbackConnection;
using testing::LoopbackServer;
using testing::readToEnd;
using testing::ScriptedServer;
using namespace stream_event;
using namespace std::chrono_literals;

constexpr std::string_view kKey = "AIzaSy-test_KEY-0123456789";

// One server-sent event per object, each a single "data:" line, with CRLF
// line ends; the connection closes after the last.
std::string eventStream(const std::vector<std::string>& objects) {
  std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nConnection: close\r\n\r\n";
  for (const std::string& object : objects) reply += "data: " + json::parse(object).dump() + "\r\n\r\n";
  return reply;
}

const std::string kTextReply = eventStream({R"({"candidates": [{"content": {"role": "model", "parts": [{"text": "Hi"}]},
                                                 "finishReason": "STOP"}],
                                                 "usageMetadata": {"promptTokenCount": 3, "candidatesTokenCount": 1}})"});

struct GeminiClientTest : ::testing::Test {
  std::unique_ptr<GeminiClient> clientFor(const ScriptedServer& server, std::string_view key = kKey) {
    defaults.set("vorlix.providers.gemini.baseURL", server.url("/"));
    return std::make_unique<GeminiClient>(std::string(key), nullptr, &defaults);
  }

  static AgentModel model(std::string id, bool vision = false) {
    AgentModel made = AgentModel::synthesized(id, AgentProviderID::gemini);
    made.supportsVision = vision;
    return made;
  }

  std::expected<std::string, AgentFailure> sideCall(GeminiClient& client, const AgentModel& chosen, int maxTokens) {
    return testing::blockingWait(client.sendOnce(chosen, "Be brief.", "Name this chat.", maxTokens), queue);
  }

  testing::ManualMainQueue queue;
  testing::TemporaryFolder folder;
  Defaults defaults{folder.path(), queue};
};

TEST_F(GeminiClientTest, TheBaseAddressIsASettingEndingInASlash) {
  const GeminiClient builtIn("k", nullptr, &defaults);
  EXPECT_EQ(builtIn.baseURL(), "https://generativelanguage.googleapis.com/");
  EXPECT_TRUE(builtIn.owned().ownsSession);
  defaults.set("vorlix.providers.gemini.baseURL", std::string("http://127.0.0.1:9/proxy"));
  EXPECT_EQ(GeminiClient("k", nullptr, &defaults).baseURL(), "http://127.0.0.1:9/proxy/");
  EXPECT_EQ(builtIn.providerID(), AgentProviderID::gemini);
  EXPECT_EQ(builtIn.credentialSource(), AgentCredentialSource::userKey);
}

TEST_F(GeminiClientTest, AStreamedRequestsLineHeadersAndBody) {
  AnthropicToolDef tool;
  tool.name = "read_file";
  tool.description = "Reads a file.";
  tool.inputSchema = json::parse(R"({"type": "object", "additionalProperties": false})");
  const std::vector<LLMSystemBlock> system = {{"You help.", true, std::nullopt}, {"Be brief.", false, std::nullopt}};
  const std::vector<LLMSystemBlock> blank = {{"  ", false, std::nullopt}, {"\n", false, std::nullopt}};
  struct Case {
    const char* name;
    int budget;
    bool thinkingOff;
    std::vector<AnthropicToolDef> tools;
    std::vector<LLMSystemBlock> system;
    json thinkingConfig;
  };
  const Case cases[] = {
      {"no budget, no tools, blank system", 500, true, {}, blank, nullptr},
      {"budget 0", 0, false, {}, {}, nullptr},
      {"negative budget", -5, false, {}, system, nullptr},
      {"budget 1 with a tool", 1, false, {tool}, system,
       json::object({{"thinkingBudget", 1}, {"includeThoughts", false}})},
  };
  for (const Case& test : cases) {
    ScriptedServer server({kTextReply});
    const auto client = clientFor(server);
    const std::vector<AnthropicMessage> messages = {{AgentRole::user, {AnthropicTextBlock{"Hello"}}, {}, std::nullopt}};
    const auto outcome = readToEnd(client->streamReply(model("gemini-2.5-flash"), test.system, test.tools, messages,
                                                       2048, test.budget, test.thinkingOff));
    ASSERT_FALSE(outcome.failure) << test.name << ": " << outcome.failure->description();
    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u) << test.name;
    const testing::SeenRequest& request = seen[0];
    EXPECT_EQ(request.method, "POST") << test.name;
    EXPECT_EQ(request.path, "/v1beta/models/gemini-2.5-flash:streamGenerateContent?alt=sse") << test.name;
    EXPECT_EQ(request.headers.value("x-goog-api-key"), kKey) << test.name;
    EXPECT_EQ(request.headers.value("Accept"), "text/event-stream") << test.name;
    EXPECT_EQ(request.headers.value("Content-Type"), "application/json") << test.name;

    json expected = json::object(
        {{"contents", json::array({json::object({{"role", "user"}, {"parts", json::array({{{"text", "Hello"}}})}})})},
         {"generationConfig", json::object({{"maxOutputTokens", 2048}})}});
    if (!test.thinkingConfig.is_null()) expected["generationConfig"]["thinkingConfig"] = test.thinkingConfig;
    if (test.system == system) {
      expected["systemInstruction"] =
          json::object({{"role", "user"}, {"parts", json::array({{{"text", "You help.\n\nBe brief."}}})}});
    }
    if (!test.tools.empty()) {
      expected["tools"] = json::array({json::object(
          {{"functionDeclarations",
            json::array({{{"name", "read_file"}, {"description", "Reads a file."}, {"parameters", {{"type", "object"}}}}})}})});
    }
    EXPECT_EQ(request.body, expected) << test.name;
  }
}

TEST_F(GeminiClientTest, AStreamedReplysEventsEndWithTheStopReason) {
  ScriptedServer server({eventStream({
      R"({"candidates": [{"content": {"role": "model", "parts": [{"text": "Let me "}]}}],
          "usageMetadata": {"promptTokenCount": 12}})",
      R"({"candidates": [{"content": {"role": "model", "parts": [{"text": "look."},
          {"functionCall": {"name": "ls", "args": {"path": "."}}, "thoughtSignature": "c2lnLTE="}]},
          "finishReason": "STOP"}], "usageMetadata": {"promptTokenCount": 12, "candidatesTokenCount": 9}})",
  })});
  const auto client = clientFor(server);
  const auto outcome = readToEnd(client->streamReply(model("gemini-3-pro-preview"), {}, {}, {}, 100, 0, true));
  ASSERT_FALSE(outcome.failure) << outcome.failure->description();
  ASSERT_EQ(outcome.events.size(), 6u);
  const auto& call = std::get<ToolUse>(outcome.events[4]);
  LLMUsage first;
  first.input = 12;
  LLMUsage second = first;
  second.output = 9;
  EXPECT_EQ(outcome.events, (std::vector<AnthropicStreamEvent>{
                                Usage{first}, TextDelta{"Let me "}, Usage{second}, TextDelta{"look."},
                                ToolUse{call.id, "ls", R"({"path":"."})"}, MessageStopped{CanonicalStopReason::toolUse}}));
  EXPECT_EQ(GeminiThoughtSignatures::shared().lookup(call.id), "c2lnLTE=");
}

TEST_F(GeminiClientTest, FailuresOfAStream) {
  struct Case {
    const char* name;
    std::string reply;
    std::vector<AnthropicStreamEvent> events;
    AgentFailure failure;
  };
  const Case cases[] = {
      {"an error object after text",
       eventStream({R"({"candidates": [{"content": {"parts": [{"text": "Half"}]}}]})",
                    R"({"error": {"code": 503, "message": "The model is overloaded.", "status": "UNAVAILABLE"}})",
                    R"({"candidates": [{"content": {"parts": [{"text": "never"}]}}]})"}),
       {TextDelta{"Half"}},
       AgentError(AgentError::Http{503, "The model is overloaded."})},
      {"a 400 with its error body",
       testing::closingReply(400, "Content-Type: application/json\r\n", R"({"error": {"code": 400}})"),
       {},
       AgentError(AgentError::Http{400, R"({"error": {"code": 400}})"})},
  };
  for (const Case& test : cases) {
    ScriptedServer server({test.reply});
    const auto client = clientFor(server);
    const auto outcome = readToEnd(client->streamReply(model("gemini-2.5-pro"), {}, {}, {}, 100, 0, true));
    EXPECT_EQ(outcome.events, test.events) << test.name;
    EXPECT_EQ(outcome.failure, test.failure) << test.name;
    EXPECT_EQ(server.connections(), 1) << test.name;
  }
}

TEST_F(GeminiClientTest, OneShotBodiesByModel) {
  struct Case {
    const char* model;
    int maxTokens;
    int sentMaxTokens;
    json thinkingConfig;
  };
  const Case cases[] = {
      {"gemini-2.5-pro-exp", 1000, 4096, json::object({{"thinkingBudget", 128}})},
      {"Gemini-2.5-Pro", 8000, 8000, json::object({{"thinkingBudget", 128}})},
      {"gemini-2.5-flash", 1000, 1000, json::object({{"thinkingBudget", 0}})},
      {"gemini-3-pro-preview", 1000, 4096, json::object({{"thinkingLevel", "low"}})},
      {"gemini-2.0-flash", 1000, 1000, nullptr},
  };
  for (const Case& test : cases) {
    ScriptedServer server({testing::closingReply(
        200, "Content-Type: application/json\r\n",
        R"({"candidates": [{"content": {"parts": [{"text": "Chat title"}]}, "finishReason": "STOP"}]})")});
    const auto client = clientFor(server);
    EXPECT_EQ(sideCall(*client, model(test.model), test.maxTokens), "Chat title") << test.model;
    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u) << test.model;
    EXPECT_EQ(seen[0].method, "POST") << test.model;
    EXPECT_EQ(seen[0].path, "/v1beta/models/" + std::string(test.model) + ":generateContent");
    EXPECT_EQ(seen[0].headers.value("x-goog-api-key"), kKey) << test.model;
    // The transport's own "*/*": the client asks for no stream.
    EXPECT_EQ(seen[0].headers.value("Accept"), "*/*") << test.model;
    EXPECT_EQ(seen[0].headers.value("Content-Type"), "application/json") << test.model;
    json config = json::object({{"maxOutputTokens", test.sentMaxTokens}});
    if (!test.thinkingConfig.is_null()) config["thinkingConfig"] = test.thinkingConfig;
    EXPECT_EQ(seen[0].body,
              json::object({{"systemInstruction",
                             json::object({{"role", "user"}, {"parts", json::array({{{"text", "Be brief."}}})}})},
                            {"contents", json::array({json::object({{"role", "user"},
                                                                    {"parts", json::array({{{"text",
                                                                                             "Name this chat."}}})}})})},
                            {"generationConfig", config}}))
        << test.model;
  }
}

TEST_F(GeminiClientTest, OneShotStatusesOtherThan200AreErrorsWithTheBody) {
  ScriptedServer server({testing::closingReply(400, "x-vorlix-request-id: r-7\r\n", "bad model"),
                       testing::closingReply(201, "", R"({"candidates": []})")});
  const auto client = clientFor(server);
  EXPECT_EQ(sideCall(*client, model("gemini-2.5-flash"), 100),
            std::unexpected(AgentFailure(AgentError(AgentError::Http{400, "bad model\n[vorlix request id: r-7]"}))));
  EXPECT_EQ(sideCall(*client, model("gemini-2.5-flash"), 100),
            std::unexpected(AgentFailure(AgentError(AgentError::Http{201, R"({"candidates": []})"}))));
}

TEST_F(GeminiClientTest, TheKeyTravelsOnlyInItsHeaderFieldAndIsNeverLogged) {
  const std::string key = "AIza-secret&x=1#frag";
  ScriptedServer server({"HTTP/1.1 503 Busy\r\nRetry-After: 0\r\nContent-Length: 0\r\nConnection: close\r\n\r\n",
                       kTextReply});
  const auto client = clientFor(server, key);
  const testing::LogCapture log;
  const auto outcome = readToEnd(client->streamReply(model("gemini-2.5-flash"), {}, {}, {}, 100, 0, true));
  ASSERT_FALSE(outcome.failure) << outcome.failure->description();
  const auto seen = server.requests();
  ASSERT_EQ(seen.size(), 2u) << "the 503 was retried";
  for (const testing::SeenRequest& request : seen) {
    EXPECT_EQ(request.headers.value("x-goog-api-key"), key);
    EXPECT_EQ(request.path.find("key"), std::string::npos) << request.path;
    EXPECT_EQ(request.path.find("x=1"), std::string::npos) << request.path;
  }
  const auto lines = log.lines();
  EXPECT_FALSE(lines.empty()) << "the retry was logged";
  for (const std::string& line : lines) EXPECT_EQ(line.find("AIza"), std::string::npos) << line;
}

TEST_F(GeminiClientTest, NothingIsSentForABadAddressOrAKeyThatWouldAddFields) {
  ScriptedServer server({kTextReply});
  const auto client = clientFor(server);
  const auto injecting = clientFor(server, "AIza-key\r\nX-Injected: 1");
  const AgentFailure badURL = AgentError(AgentError::Other{"Invalid Gemini URL"});
  EXPECT_EQ(readToEnd(client->streamReply(model("gemini 2.5"), {}, {}, {}, 100, 0, true)).failure, badURL);
  EXPECT_EQ(sideCall(*client, model("gemini\"x"), 100), std::unexpected(badURL));
  const auto refused = readToEnd(injecting->streamReply(model("gemini-2.5-flash"), {}, {}, {}, 100, 0, true));
  ASSERT_TRUE(refused.failure);
  EXPECT_EQ(refused.failure->description().find("X-Injected"), std::string::npos);
  EXPECT_EQ(server.connections(), 0);
}

TEST_F(GeminiClientTest, ReleasingAnOwningClientEndsItsStream) {
  std::promise<void> closed;
  LoopbackServer server([&](LoopbackConnection& connection) {
    connection.readRequest();
    connection.write("HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nTransfer-Encoding: chunked\r\n\r\n");
    const std::string event = "data: {\"candidates\": [{\"content\": {\"parts\": [{\"text\": \"a\"}]}}]}\r\n\r\n";
    connection.write(fmt::format("{:x}\r\n{}\r\n", event.size(), event));
    connection.waitForClose();
    closed.set_value();
  });
  defaults.set("vorlix.providers.gemini.baseURL", server.url("/"));
  auto client = std::make_unique<GeminiClient>(std::string(kKey), nullptr, &defaults);
  ProviderEventStream stream = client->streamReply(model("gemini-2.5-flash"), {}, {}, {}, 100, 0, true);
  ASSERT_EQ(stream.next().value(), AnthropicStreamEvent(TextDelta{"a"}));
  client.reset();
  EXPECT_EQ(closed.get_future().wait_for(2s), std::future_status::ready);
  const auto next = stream.next();
  ASSERT_FALSE(next);
  EXPECT_TRUE(next.error().isCancellation()) << next.error().description();
}

TEST_F(GeminiClientTest, ReleasingAClientLeavesALentSessionUsable) {
  ScriptedServer server({kTextReply});
  defaults.set("vorlix.providers.gemini.baseURL", server.url("/"));
  const auto lent = HTTPSession::make(standardProviderSessionConfiguration());
  EXPECT_FALSE(GeminiClient(std::string(kKey), lent, &defaults).owned().ownsSession);
  GeminiClient next(std::string(kKey), lent, &defaults);
  const auto outcome = readToEnd(next.streamReply(model("gemini-2.5-flash"), {}, {}, {}, 100, 0, true));
  EXPECT_FALSE(outcome.failure);
  EXPECT_EQ(outcome.events.back(), AnthropicStreamEvent(MessageStopped{CanonicalStopReason::endTurn}));
}

TEST_F(GeminiClientTest, StreamsAtOnceShareTheSignatureMap) {
  constexpr int kStreams = 4;
  constexpr int kCalls = 30;
  const auto callsReply = [](int stream) {
    std::vector<std::string> objects;
    for (int call = 0; call < kCalls; ++call) {
      objects.push_back(fmt::format(R"({{"candidates": [{{"content": {{"parts": [{{"functionCall": {{"name": "t{}"}},
                                        "thoughtSignature": "sig-{}-{}"}}]}}}}]}})",
                                    call, stream, call));
    }
    return eventStream(objects);
  };
  std::vector<std::unique_ptr<ScriptedServer>> servers;
  std::vector<std::unique_ptr<GeminiClient>> clients;
  std::vector<ProviderEventStream> streams;
  for (int stream = 0; stream < kStreams; ++stream) {
    servers.push_back(std::make_unique<ScriptedServer>(std::vector<std::string>{callsReply(stream)}));
    clients.push_back(clientFor(*servers.back()));
    streams.push_back(clients.back()->streamReply(model("gemini-3-pro"), {}, {}, {}, 100, 0, true));
  }
  for (int stream = 0; stream < kStreams; ++stream) {
    const auto outcome = readToEnd(std::move(streams[stream]));
    ASSERT_FALSE(outcome.failure) << outcome.failure->description();
    AnthropicMessage reply{AgentRole::assistant, {}, {}, std::nullopt};
    for (const auto& event : outcome.events) {
      if (const auto* use = std::get_if<ToolUse>(&event)) {
        reply.blocks.emplace_back(AnthropicToolUseBlock{use->id, use->name, use->inputJSON, std::nullopt});
      }
    }
    ASSERT_EQ(reply.blocks.size(), std::size_t{kCalls});
    const json contents = GeminiClient::contentsJSON(std::span(&reply, 1), false, true);
    for (int call = 0; call < kCalls; ++call) {
      EXPECT_EQ(contents[0]["parts"][call]["thoughtSignature"], fmt::format("sig-{}-{}", stream, call));
    }
  }
}

}  // namespace
}  // namespace vorlix
