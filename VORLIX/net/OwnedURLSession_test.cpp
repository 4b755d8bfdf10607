/*
 * Exercises both kinds of ownership, with real exchanges against a loopback server where requests
 * are sent. An owned session must fail its open transfer on teardown, while a lent one must still
 * serve its lender afterwards.
 */
#include "net/OwnedURLSession.h"

#include <gtest/gtest.h>

#include <future>

#include "net/ResponseBody.h"
#include "net/testing/LoopbackServer.h"

namespace vorlix {
namespace {

using testing::LoopbackConnection;
using testing::LoopbackServer;

HTTPRequest requestTo(const LoopbackServer& server) {
  HTTPRequest request;
  request.url = server.url("/api/chat");
  return request;
}

TEST(OwnedURLSessionTest, TheStandardSessionsTimeouts) {
  struct Case {
    std::optional<double> own;
    double request;
  };
  // No value falls back to 60 and 600 passes through unchanged; the transfer limit stays 3600 in
  // both cases.
  for (const Case c : {Case{std::nullopt, 60}, Case{600, 600}}) {
    const OwnedURLSession owned = OwnedURLSession::make(nullptr, c.own);
    EXPECT_TRUE(owned.ownsSession);
    EXPECT_EQ(owned.session->configuration().requestTimeout, c.request);
    EXPECT_EQ(owned.session->configuration().resourceTimeout, 3600);
  }
}

TEST(OwnedURLSessionTest, TearingDownAnOwnedSessionCancelsItsRunningTransfer) {
  std::promise<void> closed;
  LoopbackServer server([&](LoopbackConnection& connection) {
    connection.readRequest();
    // One four-byte chunk without the closing zero-length chunk keeps the body unfinished, so
    // teardown meets a running transfer.
    connection.write("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nsome\r\n");
    connection.waitForClose();
    closed.set_value();
  });
  const OwnedURLSession owned = OwnedURLSession::make(nullptr);
  auto reply = owned.session->send(requestTo(server));
  ASSERT_TRUE(reply);
  owned.tearDown();
  const auto body = StreamingHTTP::collectBody(reply->body);
  ASSERT_FALSE(body);
  EXPECT_TRUE(std::holds_alternative<StreamCanceled>(body.error()));
  // Waits until the handler has got past waitForClose, so the cancel must also reach the server's
  // connection.
  closed.get_future().get();
}

TEST(OwnedURLSessionTest, ALentSessionOutlivesItsBorrowersTeardown) {
  LoopbackServer server([](LoopbackConnection& connection) {
    connection.readRequest();
    connection.write("HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: 2\r\n\r\nok");
  });
  const auto lender = HTTPSession::make(standardProviderSessionConfiguration());
  const OwnedURLSession lent = OwnedURLSession::make(lender);
  EXPECT_FALSE(lent.ownsSession);
  EXPECT_EQ(lent.session, lender);
  // Has to be a no-op, because the send below uses the same session.
  lent.tearDown();
  auto reply = lender->send(requestTo(server));
  ASSERT_TRUE(reply);
  EXPECT_EQ(StreamingHTTP::collectBody(reply->body), "ok");
}

}  // namespace
}  // namespace vorlix
