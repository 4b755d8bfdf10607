// A local compatible server's small model: tool calls it writes as text are
// recovered, a call of a tool it was not offered is asked again without
// tools, and held text is not lost when the connection fails.

#include <chrono>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "agent/providers/OllamaClient.h"
#include "agent/providers/OpenAIClient.h"
#include "agent/testing/OpenAIClientHarness.h"
#include "agent/testing/ScriptedServer.h"
#include "net/testing/LoopbackServer.h"

namespace vorlix {
namespace {

using nlohmann::json;
using testing::OpenAIClientHarness;
using testing::ScriptedServer;
using Lines = std::vector<std::string>;

// The reply's text in pieces, as a stream delivers it.
std::vector<json> contentChunks(const std::vector<std::string>& pieces, std::string_view finish = "stop") {
  std::vector<json> chunks;
  for (const std::string& piece : pieces) {
    chunks.push_back(json::object({{"choices", json::array({json::object({{"delta", {{"content", piece}}}})})}}));
  }
  chunks.push_back(json::object(
      {{"choices", json::array({json::object({{"delta", json::object()}, {"finish_reason", finish}})})}}));
  return chunks;
}

class OpenAIClientLocalTest : public ::testing::Test {
 protected:
  testing::ProviderStreamRecord streamed(const ScriptedServer& server) {
    return harness.streamHi(harness.configuration(server.url(testing::kChatPath), AgentProviderID::ollama),
                            {OpenAIClientHarness::tool("read_file")});
  }

  OpenAIClientHarness harness;
};

TEST_F(OpenAIClientLocalTest, AWrittenCallOfAnOfferedToolIsAToolUse) {
  const ScriptedServer server({ScriptedServer::eventStream(
      contentChunks({"<tool_", "call>{\"name\": \"read_file\", \"arguments\": {\"path\": \"a.txt\"}}", "</tool_call>"}))});
  const testing::ProviderStreamRecord record = streamed(server);
  EXPECT_FALSE(record.failure);
  const Lines lines = record.lines();
  ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
  const std::regex recovered(R"(tool ollama_call_[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12} )"
                             R"(read_file \{"path":"a.txt"\})");
  EXPECT_TRUE(std::regex_match(lines[0], recovered)) << lines[0];
  EXPECT_EQ(lines[1], "stop toolUse");

  // The local server's request: its own limit key, the guidance, no parallel calls.
  const json body = server.requests().at(0).body;
  EXPECT_EQ(body["max_tokens"], 1000);
  EXPECT_FALSE(body.contains("max_completion_tokens"));
  EXPECT_FALSE(body.contains("parallel_tool_calls"));
  EXPECT_EQ(body["tools"].size(), 1u);
  EXPECT_EQ(body["messages"][0]["content"], "Be brief.\n\n" + std::string(OllamaClient::smallModelToolGuidance));
  EXPECT_FALSE(server.requests().at(0).headers.value("Authorization"));
}

TEST_F(OpenAIClientLocalTest, AWrittenCallOfAToolNotOfferedIsAskedAgainWithoutTools) {
  const ScriptedServer server({
      ScriptedServer::eventStream(contentChunks({"{\"name\": \"delete_all\", \"arguments\": {}}"})),
      ScriptedServer::eventStream(contentChunks({"I cannot ", "do that."})),
  });
  const testing::ProviderStreamRecord record = streamed(server);
  EXPECT_FALSE(record.failure);
  // Only the repeat's events: the first request ends without its stop.
  EXPECT_EQ(record.lines(), (Lines{"text I cannot ", "text do that.", "stop endTurn"}));
  const std::vector<testing::SeenRequest> requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_TRUE(requests[0].body.contains("tools"));
  EXPECT_FALSE(requests[1].body.contains("tools"));
  EXPECT_EQ(requests[1].body["messages"][0]["content"], "Be brief.");
}

TEST_F(OpenAIClientLocalTest, ARelayYieldsTheEventsIntoItsOwnStream) {
  const ScriptedServer server({
      ScriptedServer::eventStream(contentChunks({"{\"name\": \"delete_all\", \"arguments\": {}}"})),
      ScriptedServer::eventStream(contentChunks({"No."})),
  });
  const OpenAIClient client(harness.configuration(server.url(testing::kChatPath), AgentProviderID::ollama));
  const std::vector<AnthropicToolDef> tools = {OpenAIClientHarness::tool("read_file")};
  const std::vector<AnthropicMessage> messages = {OpenAIClientHarness::userSays("Hi")};
  ProviderEventStream relay = providerEventStream([&](const ProviderEventContinuation& out) {
    out.yield(stream_event::Notice{"relayed"});
    return client.streamChat(OpenAIClientHarness::model("qwen3"), {}, tools, messages, 100, out);
  });
  EXPECT_EQ(testing::readToEnd(std::move(relay)).lines(),
            (Lines{"notice relayed", "text No.", "stop endTurn"}));
}

TEST_F(OpenAIClientLocalTest, HeldTextIsDeliveredBeforeTheFailureOfACutConnection) {
  // The cut comes a while after the chunk, so that the chunk has reached
  // the gate: the transport drops a body's unread bytes when it fails.
  const std::string reply = ScriptedServer::cutEventStream(
      {json::object({{"choices", json::array({json::object({{"delta", {{"content", "{\"name\": \"read"}}}})})}})});
  testing::LoopbackServer server([&reply](testing::LoopbackConnection& connection) {
    connection.readRequest();
    connection.write(reply);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  });
  const testing::ProviderStreamRecord record =
      harness.streamHi(harness.configuration(server.url("/v1/chat/completions"), AgentProviderID::ollama),
                       {OpenAIClientHarness::tool("read_file")});
  EXPECT_EQ(record.lines(), Lines{"text {\"name\": \"read"});
  ASSERT_TRUE(record.failure);
  EXPECT_TRUE(std::holds_alternative<TransportError>(record.failure->value())) << record.failure->description();
}

TEST_F(OpenAIClientLocalTest, ProseIsNotHeldAndOtherServersNeverHoldText) {
  const ScriptedServer local({ScriptedServer::eventStream(contentChunks({"Hello", " there"}))});
  EXPECT_EQ(streamed(local).lines(), (Lines{"text Hello", "text  there", "stop endTurn"}));
  // OpenAI's own models are never second-guessed: the text passes at once.
  const ScriptedServer hosted({ScriptedServer::eventStream(
      contentChunks({"<tool_call>{\"name\": \"read_file\", \"arguments\": {}}</tool_call>"}))});
  EXPECT_EQ(harness
                .streamHi(harness.configuration(hosted.url(testing::kChatPath)),
                          {OpenAIClientHarness::tool("read_file")})
                .lines(),
            (Lines{"text <tool_call>{\"name\": \"read_file\", \"arguments\": {}}</tool_call>", "stop endTurn"}));
}

}  // namespace
}  // namespace vorlix
