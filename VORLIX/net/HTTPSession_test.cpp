/*
 * Runs real transfers against a loopback server whose handler scripts each reply. The tests cover
 * streaming, the request as it goes over the wire, redirects, cut bodies, timeouts, back-pressure
 * and the ways a transfer is cancelled. Promises order the two sides: a handler waits for the
 * client to read, or the test waits until the server has seen the connection close. Objects a
 * handler refers to are declared before the server, so they outlive it.
 */
#include "net/HTTPSession.h"

#include <gtest/gtest.h>

#include <future>
#include <string>

#include "net/ResponseBody.h"
#include "net/testing/LoopbackServer.h"

namespace vorlix {
namespace {

using testing::LoopbackConnection;
using testing::LoopbackServer;

// The mixed-case type with a parameter lets a test check mimeType() too. There is no length, so
// the body ends with a zero-size chunk.
constexpr std::string_view kChunkedHead = "HTTP/1.1 200 OK\r\nContent-Type: Text/Plain; charset=utf-8\r\n"
                                          "Transfer-Encoding: chunked\r\n\r\n";

std::string describe(const StreamFailure& failure) {
  if (const auto* error = std::get_if<TransportError>(&failure)) return error->message;
  return "canceled";
}

// The next chunk, or what came instead.
std::string nextText(ByteStream& body) {
  auto chunk = body.next();
  if (!chunk) return describe(chunk.error());
  return chunk->value_or("<end>");
}

// Sends the head and one chunk, then waits for the client to go.
LoopbackServer::Handler trickleUntilClosed(std::promise<void>& closed) {
  // The handler keeps a reference to the promise, which must outlive the server. It sets the
  // promise once, so it suits a single connection.
  return [&closed](LoopbackConnection& connection) {
    connection.readRequest();
    connection.write(std::string(kChunkedHead) + "4\r\nsome\r\n");
    connection.waitForClose();
    closed.set_value();
  };
}

// Limits long enough not to end a test early; the timeout test sets its own on the request.
std::shared_ptr<HTTPSession> testSession() { return HTTPSession::make({.requestTimeout = 30, .resourceTimeout = 60}); }

HTTPRequest requestTo(std::string url) {
  HTTPRequest request;
  request.url = std::move(url);
  return request;
}

HTTPRequest get(const LoopbackServer& server) { return requestTo(server.url("/v1/stream")); }

// Sends to a trickling server and reads its first chunk.
std::optional<HTTPReply> startTrickle(HTTPSession& session, const LoopbackServer& server) {
  auto reply = session.send(get(server));
  if (!reply) {
    ADD_FAILURE() << describe(reply.error());
    return std::nullopt;
  }
  EXPECT_EQ(nextText(reply->body), "some");
  // Moved out, since a reply holds a ByteStream, which cannot be copied.
  return std::move(*reply);
}

TEST(HTTPSessionTest, AStreamedBodyArrivesChunkByChunk) {
  std::promise<void> first_read;
  // The future is taken once, when the lambda is built, and shared so that the handler can wait on
  // it as a const capture.
  LoopbackServer server([&, read = first_read.get_future().share()](LoopbackConnection& connection) {
    connection.readRequest();
    connection.write(std::string(kChunkedHead) + "5\r\nfirst\r\n");
    // The second chunk is sent only after the client saw the first.
    read.wait();
    connection.write("6\r\nsecond\r\n0\r\n\r\n");
  });
  const auto session = testSession();
  auto reply = session->send(get(server));
  ASSERT_TRUE(reply) << describe(reply.error());
  EXPECT_EQ(reply->response.status, 200);
  EXPECT_EQ(reply->response.mimeType(), "text/plain");
  EXPECT_EQ(reply->response.headers.value("transfer-encoding"), "chunked");
  // If the transport held the body back until its end, this would block: the server does not send
  // the rest before first_read is set.
  auto first = reply->body.next();
  ASSERT_TRUE(first && *first);
  EXPECT_EQ(**first, "first");
  first_read.set_value();
  // The first chunk was consumed above, so just the second remains.
  EXPECT_EQ(StreamingHTTP::collectBody(reply->body), "second");
}

TEST(HTTPSessionTest, TheRequestCarriesItsMethodHeadersAndBody) {
  std::promise<std::string> seen;
  LoopbackServer server([&](LoopbackConnection& connection) {
    seen.set_value(connection.readRequest());
    // A reply without body bytes: the stream still has to end normally, which gives the empty
    // string below.
    connection.write("HTTP/1.1 204 No Content\r\nContent-Length: 0\r\n\r\n");
  });
  HTTPRequest request = requestTo(server.url("/v1/messages"));
  request.method = "POST";
  request.body = R"({"a":1})";
  request.headers.set("Content-Type", "application/json");
  request.headers.set("X-Check", "yes");
  const auto session = testSession();
  auto reply = session->send(request);
  ASSERT_TRUE(reply) << describe(reply.error());
  EXPECT_EQ(reply->response.status, 204);
  EXPECT_EQ(StreamingHTTP::collectBody(reply->body), "");
  const std::string text = seen.get_future().get();
  EXPECT_EQ(text.rfind("POST /v1/messages HTTP/1.1\r\n", 0), 0u) << text;
  EXPECT_NE(text.find("Content-Type: application/json\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("X-Check: yes\r\n"), std::string::npos) << text;
  // The blank line ends the header, and the body must follow it unchanged as the last bytes.
  EXPECT_TRUE(text.ends_with("\r\n\r\n{\"a\":1}")) << text;
}

TEST(HTTPSessionTest, ARedirectIsReturnedNotFollowed) {
  LoopbackServer server([](LoopbackConnection& connection) {
    connection.readRequest();
    connection.write("HTTP/1.1 307 Temporary Redirect\r\nLocation: http://127.0.0.2/\r\nContent-Length: 0\r\n\r\n");
  });
  const auto session = testSession();
  auto reply = session->send(get(server));
  ASSERT_TRUE(reply) << describe(reply.error());
  // 307 is a final status like any other from 200 up, so it is delivered as the head.
  EXPECT_EQ(reply->response.status, 307);
  EXPECT_EQ(server.connections(), 1);
}

TEST(HTTPSessionTest, ABodyCutBeforeItsEndIsALostConnection) {
  // The first reply promises 100 bytes and sends 9; the second sends a whole chunk but not the
  // zero-size one that would end the body.
  const std::string cuts[] = {
      "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly some",
      std::string(kChunkedHead) + "9\r\nonly some\r\n",
  };
  for (const std::string& cut : cuts) {
    LoopbackServer server([&](LoopbackConnection& connection) {
      connection.readRequest();
      connection.write(cut);
    });
    const auto session = testSession();
    auto reply = session->send(get(server));
    // The head arrived intact, so the send succeeds and the loss shows up only when the body is
    // read.
    ASSERT_TRUE(reply) << describe(reply.error());
    const auto body = StreamingHTTP::collectBody(reply->body);
    ASSERT_FALSE(body) << cut;
    const auto* error = std::get_if<TransportError>(&body.error());
    ASSERT_NE(error, nullptr) << cut;
    EXPECT_EQ(error->code, TransportErrorCode::networkConnectionLost) << error->message;
    EXPECT_EQ(server.connections(), 1);
  }
}

TEST(HTTPSessionTest, AClosedPortCannotBeConnected) {
  const HTTPRequest request = requestTo("http://127.0.0.1:" + std::to_string(testing::closedLoopbackPort()) + "/");
  const auto session = testSession();
  const auto reply = session->send(request);
  ASSERT_FALSE(reply);
  const auto* error = std::get_if<TransportError>(&reply.error());
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->code, TransportErrorCode::cannotConnectToHost);
  // 7 is CURLE_COULDNT_CONNECT; the message starts with the prefix that curlFailureText builds.
  EXPECT_EQ(error->message.rfind("CURLE_7: ", 0), 0u) << error->message;
}

TEST(HTTPSessionTest, DroppingTheBodyClosesTheConnection) {
  std::promise<void> closed;
  LoopbackServer server(trickleUntilClosed(closed));
  const auto session = testSession();
  {
    // Leaving the block destroys the reply and its stream. That runs the cancel handler, which
    // queues a drop on the network thread, and the removed transfer closes its connection.
    const auto reply = startTrickle(*session, server);
    ASSERT_TRUE(reply);
  }
  // Returns once the server saw the client go.
  closed.get_future().get();
}

TEST(HTTPSessionTest, ASlowReaderGetsTheWholeBodyThroughBackPressure) {
  const std::string payload = [] {
    std::string text;
    // Counts upwards instead of repeating one byte, so that a lost, doubled or misplaced chunk
    // changes the text. It stops at 4 MiB or just above.
    for (int i = 0; text.size() < 4 * 1024 * 1024; ++i) text += std::to_string(i) + ",";
    return text;
  }();
  LoopbackServer server([&](LoopbackConnection& connection) {
    connection.readRequest();
    connection.write("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(payload.size()) + "\r\n\r\n" + payload);
  });
  const auto session = testSession();
  // A bound of 4096 is about a thousandth of the payload, so the transfer can pause and resume
  // many times.
  auto reply = session->send(get(server), 4096);
  ASSERT_TRUE(reply) << describe(reply.error());
  const auto body = StreamingHTTP::collectBody(reply->body);
  ASSERT_TRUE(body);
  EXPECT_EQ(body->size(), payload.size());
  // EXPECT_TRUE instead of EXPECT_EQ keeps a failure from printing megabytes.
  EXPECT_TRUE(*body == payload);
}

TEST(HTTPSessionTest, InvalidatingCancelsRunningTransfersAndRefusesLaterOnes) {
  std::promise<void> closed;
  LoopbackServer server(trickleUntilClosed(closed));
  const auto session = testSession();
  auto reply = startTrickle(*session, server);
  ASSERT_TRUE(reply);
  session->invalidateAndCancel();
  // The one chunk sent was read in startTrickle, so this gives the cancellation, whether it comes
  // before or during the wait.
  const auto rest = reply->body.next();
  ASSERT_FALSE(rest);
  EXPECT_TRUE(std::holds_alternative<StreamCanceled>(rest.error()));
  closed.get_future().get();
  // Refused by the invalidated flag before a transfer is made.
  const auto later = session->send(get(server));
  ASSERT_FALSE(later);
  EXPECT_TRUE(std::holds_alternative<StreamCanceled>(later.error()));
}

TEST(HTTPSessionTest, SilenceLongerThanTheRequestTimeoutTimesOut) {
  LoopbackServer server([](LoopbackConnection& connection) {
    connection.readRequest();
    connection.waitForClose();
  });
  HTTPRequest request = get(server);
  // Takes precedence over the session's 30 seconds, and is far below the 60 allowed for the whole
  // transfer.
  request.timeout = 1;
  const auto session = testSession();
  const auto reply = session->send(request);
  ASSERT_FALSE(reply);
  const auto* error = std::get_if<TransportError>(&reply.error());
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->code, TransportErrorCode::timedOut);
}

TEST(HTTPSessionTest, RaisingTheCancelSignalEndsTheTransferBeforeOrAfterTheHead) {
  // Without the head, send() itself must give the cancellation. With it, send() may succeed or be
  // cancelled first, as the server raises the signal right after writing; both outcomes are
  // accepted below.
  for (const bool after_head : {false, true}) {
    const CancelSignal cancel;
    std::promise<void> closed;
    LoopbackServer server([&](LoopbackConnection& connection) {
      connection.readRequest();
      if (after_head) connection.write(std::string(kChunkedHead) + "4\r\nsome\r\n");
      // The client is waiting for the head, or holds the body.
      cancel.cancel();
      connection.waitForClose();
      closed.set_value();
    });
    const auto session = testSession();
    // The server may raise the signal before send() has registered its handler; the handler then
    // runs at once and the transfer still ends.
    auto reply = session->send(get(server), ByteStream::kDefaultBound, &cancel);
    if (reply) {
      // The chunk may have arrived before the cancellation.
      auto rest = StreamingHTTP::collectBody(reply->body);
      ASSERT_FALSE(rest) << after_head;
      EXPECT_TRUE(std::holds_alternative<StreamCanceled>(rest.error())) << after_head;
    } else {
      EXPECT_TRUE(std::holds_alternative<StreamCanceled>(reply.error())) << after_head;
    }
    // Shows that the cancellation closed the connection, beyond telling the caller.
    closed.get_future().get();
    // The signal stays raised, so a new send with it fails before it reaches the server.
    EXPECT_FALSE(session->send(get(server), ByteStream::kDefaultBound, &cancel)) << after_head;
  }
}

}  // namespace
}  // namespace vorlix
