// Side calls: one request without streaming to a server on 127.0.0.1, and
// the one text of its reply; the hosted-credit client's path and session.

#include <chrono>
#include <future>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "agent/providers/OpenAIClient.h"
#include "agent/testing/OpenAIClientHarness.h"
#include "agent/testing/ScriptedServer.h"
#include "base/VorlixClientIdentity.h"
#include "base/testing/BlockingWait.h"
#include "net/testing/LoopbackServer.h"

namespace vorlix {
namespace {

using nlohmann::json;
using testing::OpenAIClientHarness;
using testing::ScriptedServer;
using namespace std::chrono_literals;

// Drives sendOnce, and once streamReply, against servers on the loopback address and compares the
// request each server saw with the result the caller got. This helper wraps a content and a finish
// reason in a one-choice completion; both are JSON values, so a test can pass null for the
// content. The fixture's once() waits for the task and returns its text or failure. A scripted
// server is built with its replies up front and is asked for the recorded request after the call
// has ended.
std::string reply(const json& content, const json& finish = "stop") {
  return ScriptedServer::jsonReply(
      200, json::object({{"choices", json::array({json::object({{"message", json::object({{"role", "assistant"},
                                                                                           {"content", content}})},
                                                                {"finish_reason", finish}})})}}));
}

class OpenAIClientOnceTest : public ::testing::Test {
 protected:
  // Waits for the task on the harness queue, so a test reads as plain sequential code. The prompt
  // texts are fixed because the first test compares the whole message list with them.
  std::expected<std::string, AgentFailure> once(OpenAIClient& client, std::string model, int limit = 1000) {
    return testing::blockingWait(client.sendOnce(OpenAIClientHarness::model(std::move(model)), "Name it.", "a chat", limit),
                                 harness.queue);
  }

  OpenAIClientHarness harness;
};

// Each row pins one branch of the body's shape. The two "o3-mini" rows without an override show
// the floor as a minimum, not a fixed value: 1000 is raised to 4096 and 8000 is kept. The same
// model through OpenRouter keeps 1000 and gets no effort key.
TEST_F(OpenAIClientOnceTest, ReasoningModelsGetAFloorAndALowEffortWhereTheyTakeOne) {
  struct Case {
    std::string model;
    int limit;
    std::optional<AgentProviderID> providerOverride;
    // Typed as JSON so that it compares directly with the member of the parsed body.
    json expected_limit;
    bool low_effort;
  };
  const std::vector<Case> cases = {
      {"o3-mini", 1000, std::nullopt, 4096, true},        {"o3-mini", 8000, std::nullopt, 8000, true},
      {"O4-MINI", 1000, std::nullopt, 4096, true},        {"o1", 1000, std::nullopt, 4096, false},
      {"o1-preview", 100, std::nullopt, 4096, false},     {"gpt-5", 1000, std::nullopt, 4096, true},
      {"gpt-5-mini", 1000, std::nullopt, 4096, true},     {"gpt-5-pro", 1000, std::nullopt, 4096, false},
      {"gpt-5-chat-latest", 1000, std::nullopt, 4096, false}, {"gpt-5.2-pro", 1000, std::nullopt, 4096, false},
      {"gpt-4.1", 1000, std::nullopt, 1000, false},       {"o3-mini", 1000, AgentProviderID::openrouter, 1000, false},
  };
  for (const Case& each : cases) {
    // A new server for each row, so that request 0 is the one this row sent.
    const ScriptedServer server({reply("A title")});
    OpenAIClient client(harness.configuration(server.url(testing::kChatPath), each.providerOverride));
    EXPECT_EQ(once(client, each.model, each.limit), "A title") << each.model;
    const json body = server.requests().at(0).body;
    EXPECT_EQ(body["max_completion_tokens"], each.expected_limit) << each.model;
    // value() gives JSON null when the key is absent, so one comparison covers both the rows that
    // expect "low" and those that expect no key at all.
    EXPECT_EQ(body.value("reasoning_effort", json()), each.low_effort ? json("low") : json()) << each.model;
    EXPECT_EQ(body["messages"], json::parse(R"([{"role":"system","content":"Name it."},
                                                {"role":"user","content":"a chat"}])"))
        << each.model;
    // Keys of the streamed request or of the local server's dialect; a side call to these
    // providers must carry none of them.
    for (const char* key : {"stream", "stream_options", "tools", "parallel_tool_calls", "max_tokens"}) {
      EXPECT_FALSE(body.contains(key)) << each.model << " " << key;
    }
  }
}

// Builds the request without sending it, so nothing needs to listen on the port. The field list is
// compared whole: an added Accept header would fail the test just as a missing key would.
TEST_F(OpenAIClientOnceTest, TheRequestAsksForNoEventStream) {
  const auto request = OpenAIClient::oneShotRequest(harness.configuration("http://127.0.0.1:9/"),
                                                    OpenAIClientHarness::model("gpt-5"), "s", "u", 10);
  ASSERT_TRUE(request);
  EXPECT_EQ(request->headers.fields(),
            (std::vector<HttpHeaderFields::Field>{
                {"Authorization", "Bearer " + std::string(OpenAIClientHarness::testKey)},
                {"Content-Type", "application/json"}}));
  EXPECT_EQ(request->method, "POST");
  EXPECT_EQ(request->timeout, 60);
}

// "o3-mini" would get the floor and the low effort from OpenAI itself. With the ollama override
// the limit stays at 1000, under the other key.
TEST_F(OpenAIClientOnceTest, ALocalServerGetsItsOwnLimitKeyAndNoReasoning) {
  const ScriptedServer server({reply("ok")});
  OpenAIClient client(harness.configuration(server.url(testing::kChatPath), AgentProviderID::ollama));
  EXPECT_EQ(once(client, "o3-mini"), "ok");
  const testing::SeenRequest seen = server.requests().at(0);
  EXPECT_EQ(seen.body["max_tokens"], 1000);
  EXPECT_FALSE(seen.body.contains("max_completion_tokens"));
  EXPECT_FALSE(seen.body.contains("reasoning_effort"));
  // The local server must not receive the user's key.
  EXPECT_FALSE(seen.headers.value("Authorization"));
}

// The rows follow the order of decisions in decodeOneShotReply. Blank text with "stop" is still a
// success, while null content fails with an error picked by its reason. The 201 row never gets
// that far: its status is refused first, so the error holds the status and the raw body.
TEST_F(OpenAIClientOnceTest, RepliesWithoutUsableTextFailByTheirFinishReason) {
  struct Case {
    std::string reply;
    std::expected<std::string, AgentFailure> expected;
  };
  const auto failure = [](AgentError error) { return std::unexpected(AgentFailure(std::move(error))); };
  const std::vector<Case> cases = {
      {reply("   "), "   "},
      {reply(nullptr, "length"),
       failure(AgentError::Other{"The model used its whole output budget before writing any text (length)."})},
      {reply(nullptr, "content_filter"), failure(AgentError::Other{CanonicalStopReason::noticeText("content_filter")})},
      {reply(nullptr, "stop"), failure(AgentError::Decoding{"OpenAI: missing content"})},
      {ScriptedServer::jsonReply(200, json::object({{"choices", json::array()}})),
       failure(AgentError::Decoding{"OpenAI: missing content"})},
      {ScriptedServer::jsonReply(201, json::object({{"id", "x"}})),
       failure(AgentError::Http{201, R"({"id":"x"})"})},
  };
  for (const Case& each : cases) {
    const ScriptedServer server({each.reply});
    OpenAIClient client(harness.configuration(server.url(testing::kChatPath)));
    EXPECT_EQ(once(client, "gpt-4.1"), each.expected) << each.reply;
  }
  // Called directly, without a server, since the decoder is static. The test checks just the kind
  // of failure, because the message text belongs to the JSON library.
  const auto notJSON = OpenAIClient::decodeOneShotReply("not json");
  ASSERT_FALSE(notJSON);
  EXPECT_TRUE(std::holds_alternative<AgentFailure::Other>(notJSON.error().value()));
}

TEST_F(OpenAIClientOnceTest, TheHostedCreditClientPostsToTheServiceWithTheDeviceToken) {
  const ScriptedServer server({reply("credited")});
  // Must be set before managedClient is called, which receives these defaults to find the service;
  // the server's port is known only at run time.
  harness.defaults.set("vorlix.remote.baseURL", server.url(""));
  // The null stands where the next test passes a session to lend, so this client works with one of
  // its own.
  const std::unique_ptr<OpenAIClient> client =
      OpenAIClient::managedClient("device-token-1", OpenAIClientHarness::model("gpt-5-mini"), nullptr,
                                  &harness.defaults);
  EXPECT_EQ(client->providerID(), AgentProviderID::openai);
  EXPECT_EQ(client->credentialSource(), AgentCredentialSource::vorlixManaged);
  EXPECT_EQ(once(*client, "gpt-5-mini"), "credited");
  const testing::SeenRequest seen = server.requests().at(0);
  EXPECT_EQ(seen.path, "/api/v1/inference/openai/chat/completions");
  EXPECT_EQ(seen.headers.value("Authorization"), "Bearer device-token-1");
  EXPECT_EQ(seen.headers.value(VorlixClientIdentity::headerName), VorlixClientIdentity::current());
  EXPECT_EQ(seen.body["model"], "gpt-5-mini");
}

// The first client is destroyed at the end of the inner block, and a second one then sends over
// the same session. Had the first shut the session down on release, "second" could not arrive.
TEST_F(OpenAIClientOnceTest, ALentSessionOutlivesTheClientAnOwnedOneDoesNot) {
  const ScriptedServer server({reply("first"), reply("second")});
  harness.defaults.set("vorlix.remote.baseURL", server.url(""));
  const std::shared_ptr<HTTPSession> lent = HTTPSession::make(standardProviderSessionConfiguration());
  const AgentModel model = OpenAIClientHarness::model("gpt-5");
  {
    const std::unique_ptr<OpenAIClient> client = OpenAIClient::managedClient("t", model, lent, &harness.defaults);
    EXPECT_EQ(once(*client, "gpt-5"), "first");
  }
  OpenAIClient::Configuration borrowing = harness.configuration(server.url(testing::kChatPath));
  // Wraps the lent session for a configuration made by hand; managedClient takes the same pointer
  // as an argument.
  borrowing.owned = OwnedURLSession::make(lent);
  OpenAIClient again(borrowing);
  EXPECT_EQ(once(again, "gpt-5"), "second");
}

// The counterpart for a session the client owns: the server leaves its reply unfinished, so the
// stream can end only by the client's release. Both sides are checked, the closed connection and
// the error the reader gets.
TEST_F(OpenAIClientOnceTest, ReleasingAClientWithItsOwnSessionStopsItsStream) {
  // Declared before the server whose handler sets it, so it is destroyed after that server.
  std::promise<void> closed;
  testing::LoopbackServer trickle([&](testing::LoopbackConnection& connection) {
    connection.readRequest();
    connection.write("HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nTransfer-Encoding: chunked\r\n\r\n");
    const std::string event = "data: {\"choices\":[{\"delta\":{\"content\":\"Hi\"}}]}\n\n";
    // Chunked framing wants the length in hexadecimal: this event is 48 bytes, so the chunk opens
    // with "30". No closing chunk of length zero follows, which leaves the reply open.
    connection.write(fmt::format("{:x}\r\n{}\r\n", event.size(), event));
    connection.waitForClose();
    closed.set_value();
  });
  harness.defaults.set("vorlix.remote.baseURL", trickle.url(""));
  std::unique_ptr<OpenAIClient> client =
      OpenAIClient::managedClient("t", OpenAIClientHarness::model("gpt-5"), nullptr, &harness.defaults);
  ProviderEventStream stream = client->streamReply(OpenAIClientHarness::model("gpt-5"), {}, {},
                                                  {OpenAIClientHarness::userSays("Hi")},
                                                  100);
  // Reading one event first proves that the stream is running before the client goes away;
  // otherwise the release might come before the connection.
  ASSERT_EQ(testing::describe(stream.next().value().value()), "text Hi");
  client.reset();
  // The bound turns a connection that stays open into a failed check after two seconds instead of
  // a wait without end at this line.
  EXPECT_EQ(closed.get_future().wait_for(2s), std::future_status::ready);
  const ProviderEventStream::Next end = stream.next();
  ASSERT_FALSE(end);
  // Either error is accepted, as the reader may see the cancel itself or the transport breaking
  // under it.
  EXPECT_TRUE(end.error().isCancellation() || std::holds_alternative<TransportError>(end.error().value()))
      << end.error().description();
}

}  // namespace
}  // namespace vorlix
