// The client against a server on 127.0.0.1 speaking the Messages wire
// format: what is sent, what comes back, and who tears the session down.

#include "agent/providers/AnthropicClient.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>

#include "agent/testing/ProviderMessages.h"
#include "base/Defaults.h"
#include "base/testing/BlockingWait.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"
#include "net/ResponseBody.h"
#include "net/testing/LoopbackServer.h"

namespace vorlix {
namespace {

using testing::closingReply;
using testing::LoopbackConnection;
using testing::LoopbackServer;
using namespace stream_event;

// The head of each request the server saw, lower-cased, with its body.
struct Seen {
  // Guards the list, since the server's handler adds to it while the test's own thread is busy
  // waiting for the reply.
  std::mutex mutex;
  std::vector<std::string> requests;

  void add(std::string request) {
    const std::lock_guard lock(mutex);
    requests.push_back(std::move(request));
  }
  // Returns a copy made under the lock, so the caller can go through it without holding the mutex.
  std::vector<std::string> all() {
    const std::lock_guard lock(mutex);
    return requests;
  }
};

AgentModel modelNamed(std::string id) {
  AgentModel model;
  model.rawValue = std::move(id);
  return model;
}

struct AnthropicClientTest : ::testing::Test {
  // Gives the client this fixture's settings instead of the standard store, and no session to
  // borrow, so it makes and owns one that ends with it.
  std::unique_ptr<AnthropicClient> userClient(const LoopbackServer& server) {
    return std::make_unique<AnthropicClient>("sk-test-key", server.url("/v1/messages"), false,
                                             AgentCredentialSource::userKey, OwnedURLSession::make(nullptr), &settings);
  }

  // Written and seen at once: requests read the settings from their own
  // threads while this one runs the queue.
  void setting(std::string key, std::string value) {
    settings.set(std::move(key), DefaultsValue(std::move(value)));
    settings.flush();
    queue.runUntilIdle();
  }

  // The order of these fields matters: settings is built from the folder and the queue, so both
  // must be declared before it, and they are then destroyed after it.
  testing::ManualMainQueue queue;
  testing::TemporaryFolder folder;
  Defaults settings{folder.path(), queue};
  Seen seen;
};

TEST_F(AnthropicClientTest, TheDefaultEndpointFollowsItsSetting) {
  EXPECT_EQ(AnthropicClient::defaultEndpoint(settings), "https://api.anthropic.com/v1/messages");
  // The trailing slash of the setting must not double: "/proxy/" and "/v1/messages" join as
  // "/proxy/v1/messages".
  setting("vorlix.providers.anthropic.baseURL", "http://127.0.0.1:9/proxy/");
  EXPECT_EQ(AnthropicClient::defaultEndpoint(settings), "http://127.0.0.1:9/proxy/v1/messages");
}

TEST_F(AnthropicClientTest, AStreamedTurnSendsItsHeadersAndYieldsTheReplysEvents) {
  // The reply mixes CRLF and LF line ends and leaves out the event: lines after the ping, so the
  // events expected below can depend on neither. It carries no length; closing the connection ends
  // the body.
  LoopbackServer server([&](LoopbackConnection& connection) {
    seen.add(connection.readRequest());
    connection.write(
        "HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nConnection: close\r\n\r\n"
        "event: message_start\r\ndata: "
        "{\"type\":\"message_start\",\"message\":{\"usage\":{\"input_tokens\":5}}}\r\n\r\n"
        "event: content_block_start\ndata: {\"type\":\"content_block_start\",\"index\":0,"
        "\"content_block\":{\"type\":\"text\",\"text\":\"\"}}\n\n"
        "event: ping\ndata: {\"type\":\"ping\"}\n\n"
        "data: {\"type\":\"content_block_delta\",\"index\":0,\"delta\":{\"type\":\"text_delta\",\"text\":\"Hi\"}}\n\n"
        "data: "
        "{\"type\":\"message_delta\",\"delta\":{\"stop_reason\":\"end_turn\"},\"usage\":{\"output_tokens\":2}}\n\n"
        "data: {\"type\":\"message_stop\"}\n\n");
  });
  const auto client = userClient(server);
  ProviderEventStream stream =
      client->streamReply(modelNamed("claude-opus-5"), {{"Be kind.", true, std::nullopt}}, {},
                          {testing::providerMessage(AgentRole::user, {AnthropicTextBlock{"hello"}})}, 1000);
  std::vector<AnthropicStreamEvent> events;
  while (true) {
    auto next = stream.next();
    // next() has three outcomes: a failure, which ends the test with its description, an empty
    // optional once the stream is over, and an event.
    ASSERT_TRUE(next) << next.error().description();
    if (!*next) break;
    events.push_back(std::move(**next));
  }
  // The streamed objects and the events do not pair off one to one: ping and message_stop yield
  // nothing, while message_delta yields two events, the stop reason ahead of its usage.
  EXPECT_EQ(events,
            (std::vector<AnthropicStreamEvent>{Usage{{.input = 5}}, TextBlockStarted{}, TextDelta{"Hi"},
                                               MessageStopped{CanonicalStopReason::endTurn}, Usage{{.output = 2}}}));
  const auto requests = seen.all();
  ASSERT_EQ(requests.size(), 1U);
  const std::string& request = requests[0];
  EXPECT_TRUE(request.starts_with("POST /v1/messages HTTP/1.1\r\n")) << request;
  for (const char* header :
       {"x-api-key: sk-test-key\r\n", "anthropic-version: 2023-06-01\r\n", "Accept: text/event-stream\r\n",
        "Content-Type: application/json\r\n", "anthropic-beta: thinking-binding-controls-2026-08-01\r\n"}) {
    EXPECT_NE(request.find(header), std::string::npos) << header << " in " << request;
  }
  // The body begins after the blank line that closes the head; the 4 skips the two CRLF pairs
  // themselves.
  const nlohmann::json body = nlohmann::json::parse(request.substr(request.find("\r\n\r\n") + 4));
  EXPECT_EQ(body["model"], "claude-opus-5");
  EXPECT_EQ(body["messages"][0]["content"][0]["text"], "hello");
}

TEST_F(AnthropicClientTest, AClientThatGoesEndsTheStreamOfItsOwnSession) {
  std::promise<void> closed;
  LoopbackServer server([&](LoopbackConnection& connection) {
    connection.readRequest();
    const std::string event =
        "data: {\"type\":\"content_block_delta\",\"index\":0,\"delta\":{\"type\":\"text_delta\",\"text\":\"a\"}}\n\n";
    // Sends one chunk, its size in hexadecimal, and never the zero-sized chunk that would finish
    // the body. The stream therefore stays open until the client's side closes it, which is what
    // waitForClose() waits for.
    connection.write(fmt::format(
        "HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nTransfer-Encoding: chunked\r\n\r\n{:x}\r\n{}\r\n",
        event.size(), event));
    connection.waitForClose();
    closed.set_value();
  });
  auto client = userClient(server);
  ProviderEventStream stream = client->streamReply(modelNamed("claude-haiku-4-5"), {}, {}, {}, 100);
  // Taking the first event before the client goes makes sure that the transfer is under way and
  // that the teardown interrupts a live stream, not one still to start.
  ASSERT_EQ(stream.next().value(), AnthropicStreamEvent(TextDelta{"a"}));
  // The stream can outlive the client, but the session belongs to the client and is torn down with
  // it. The reader must then see a cancellation, not an ordinary end that would pass a cut-off
  // reply for a whole one.
  client.reset();
  const auto next = stream.next();
  ASSERT_FALSE(next);
  EXPECT_TRUE(next.error().isCancellation()) << next.error().description();
  // Waits until the handler has seen the connection close, which shows that the transfer itself
  // ended and not just the reading side.
  closed.get_future().get();
}

TEST_F(AnthropicClientTest, TheManagedClientPostsToTheServiceWithTheDeviceToken) {
  LoopbackServer server([&](LoopbackConnection& connection) {
    seen.add(connection.readRequest());
    connection.write(closingReply(200, "Content-Type: application/json\r\n",
                                  R"({"content":[{"type":"text","text":"A title"}],"stop_reason":"end_turn"})"));
  });
  // Has to come before the client is made, because the service address is read in the constructor;
  // a later change would not reach this client. The trailing slash is again joined without
  // doubling, as the request line below shows.
  setting("vorlix.remote.baseURL", server.url("/"));
  const auto client = AnthropicClient::managedClient("device-token-1", nullptr, &settings);
  EXPECT_EQ(client->credentialSource(), AgentCredentialSource::vorlixManaged);
  EXPECT_TRUE(client->owned().ownsSession);
  const auto reply = testing::blockingWait(client->sendOnce(modelNamed("claude-haiku-4-5"), "S", "U", 50), queue);
  EXPECT_EQ(reply, "A title");
  const auto requests = seen.all();
  ASSERT_EQ(requests.size(), 1U);
  EXPECT_TRUE(requests[0].starts_with("POST /api/v1/inference/anthropic/messages HTTP/1.1\r\n")) << requests[0];
  // The device token travels as a bearer key and takes the place of x-api-key, which must be
  // absent. The client identity goes along because the endpoint lies under the service address
  // from the settings.
  EXPECT_NE(requests[0].find("Authorization: Bearer device-token-1\r\n"), std::string::npos) << requests[0];
  EXPECT_NE(requests[0].find("X-VORLIX-Client: "), std::string::npos) << requests[0];
  EXPECT_EQ(requests[0].find("x-api-key"), std::string::npos) << requests[0];
  EXPECT_EQ(requests[0].find("text/event-stream"), std::string::npos) << "a side call asks for no stream";
}

TEST_F(AnthropicClientTest, AManagedClientEndsOnlyTheSessionItMade) {
  LoopbackServer server([](LoopbackConnection& connection) {
    connection.readRequest();
    connection.write(closingReply(200, "", "ok"));
  });
  HTTPRequest request;
  request.url = server.url("/");
  const auto stillSends = [&](HTTPSession& session) { return session.send(request).has_value(); };

  auto own = AnthropicClient::managedClient("t", nullptr, &settings);
  // Holding a second reference keeps the session object alive past its client. The failed send
  // then proves that the client shut the session down, not merely that it let go of it.
  const std::shared_ptr<HTTPSession> made = own->owned().session;
  own.reset();
  EXPECT_FALSE(stillSends(*made));

  // A lent session is marked as not owned, so the client's destructor leaves it running for the
  // lender's other users.
  const auto lent = HTTPSession::make(standardProviderSessionConfiguration());
  auto borrower = AnthropicClient::managedClient("t", lent, &settings);
  EXPECT_FALSE(borrower->owned().ownsSession);
  borrower.reset();
  EXPECT_TRUE(stillSends(*lent));
}

TEST_F(AnthropicClientTest, ASideCallsFailureKeepsTheStatusBodyAndRequestID) {
  // Atomic because the handler counts on the server's side while this thread sits in the blocking
  // call.
  std::atomic<int> requests = 0;
  LoopbackServer server([&](LoopbackConnection& connection) {
    connection.readRequest();
    ++requests;
    // A Retry-After of 0 seconds asks for no wait between the attempts, which keeps the test
    // short.
    connection.write(closingReply(529, "Retry-After: 0\r\nx-vorlix-request-id: r-12ab\r\n", "overloaded"));
  });
  const auto client = userClient(server);
  const auto reply = client->sendOnceNow(modelNamed("claude-haiku-4-5"), "S", "U", 50);
  // The request id comes from a response header and is added to the body text on a line of its
  // own, so "overloaded" becomes two lines in the error.
  EXPECT_EQ(reply, std::unexpected(
                       AgentFailure(AgentError(AgentError::Http{529, "overloaded\n[vorlix request id: r-12ab]"}))));
  // One first attempt and three retries; the error of the last is what the caller gets.
  EXPECT_EQ(requests.load(), 4) << "retried as any overloaded answer";
}

}  // namespace
}  // namespace vorlix
