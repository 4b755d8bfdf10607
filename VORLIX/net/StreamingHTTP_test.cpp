/*
 * Runs bytes() against loopback servers that play back scripted replies, then checks the result,
 * the number of requests sent and the waits asked for. The fixture's run() swaps in a sleeper that
 * records each wait and returns at once, so backoff is tested without real delays, and it gathers
 * the notices through a sink bound around the call. Tests that need other options, such as a
 * cancel signal or a short timeout, call bytes() themselves.
 */
#include "net/StreamingHTTP.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "base/Defaults.h"
#include "base/testing/BlockingWait.h"
#include "base/testing/LogCapture.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"
#include "net/ResponseBody.h"
#include "net/RetryNotices.h"
#include "net/testing/LoopbackServer.h"

namespace vorlix::StreamingHTTP {
namespace {

using vorlix::testing::LoopbackConnection;
using vorlix::testing::LoopbackServer;
using vorlix::testing::closingReply;

// Answers the n-th connection with the n-th reply (the last one after the
// list), and keeps every request it was sent.
struct ScriptedServer {
  // The list must hold at least one reply, because the index is taken as a count minus one.
  explicit ScriptedServer(std::vector<std::string> replies)
      : server([this, replies = std::move(replies)](LoopbackConnection& connection) {
          std::string request = connection.readRequest();
          std::size_t index = 0;
          {
            const std::lock_guard lock(mutex);
            requests.push_back(std::move(request));
            // The request was counted just before, so the first one gives index 0. With four
            // replies, a fifth request gives min(5, 4) - 1 = 3, the last reply again.
            index = std::min(requests.size(), replies.size()) - 1;
          }
          connection.write(replies[index]);
        }) {}

  // Returns a copy made under the lock, because the handler may still be adding requests.
  std::vector<std::string> seen() {
    const std::lock_guard lock(mutex);
    return requests;
  }

  std::mutex mutex;
  std::vector<std::string> requests;
  // Declared last: the handler uses the mutex and the list, so both must exist before the server
  // starts and outlive it when the struct is destroyed.
  LoopbackServer server;
};

struct StreamingHTTPTest : ::testing::Test {
  // What the request did, the waits it asked for and the notices it gave.
  struct Outcome {
    // Holds the status of the reply, or the failure that bytes() gave.
    std::expected<int, BytesFailure> status;
    std::vector<double> waits;
    std::vector<std::string> notices;
  };

  // Sends one request with retryable timeouts and gives back everything it caused. With
  // `wait_cancelled` the first wait reports a cancellation, which ends the request.
  Outcome run(const std::string& url, std::string label = "Anthropic", int max_attempts = 4,
              bool wait_cancelled = false) {
    // A failure until the request has run, so that a status is present only when a reply set it.
    Outcome outcome{std::unexpected(TaskCanceled{}), {}, {}};
    HTTPRequest request;
    request.url = url;
    BytesOptions options{.label = std::move(label),
                         .maxAttempts = max_attempts,
                         .retryTimeouts = true,
                         .cancel = nullptr,
                         .sleep =
                             [&](double seconds) {
                               // Records the wait and returns without blocking, so a wait of 60
                               // seconds costs the test nothing.
                               outcome.waits.push_back(seconds);
                               return !wait_cancelled;
                             },
                         .defaults = &defaults,
                         .serviceBaseURL = std::nullopt};
    // The sink and the sleeper both write into `outcome` by reference, so the request must be over
    // before run() returns; blockingWait sees to that.
    const RetryNoticeSink sink{[&](const std::string& text) { outcome.notices.push_back(text); }};
    // bytes() is a plain blocking call; it is wrapped in a task because the sink is bound around
    // one.
    const auto send = [&]() -> Task<void> {
      auto sent = bytes(request, *session, options);
      if (sent) {
        outcome.status = sent->response.status;
      } else {
        outcome.status = std::unexpected(sent.error());
      }
      co_return;
    };
    vorlix::testing::blockingWait(noticeSink.withValue(sink, send()), queue);
    return outcome;
  }

  vorlix::testing::ManualMainQueue queue;
  vorlix::testing::TemporaryFolder folder;
  // Built from the folder and the queue, so it has to be declared after them.
  Defaults defaults{folder.path(), queue};
  std::shared_ptr<HTTPSession> session = HTTPSession::make({.requestTimeout = 30, .resourceTimeout = 60});
};

TEST_F(StreamingHTTPTest, ServerErrorsAreRetriedWithGrowingBackoff) {
  ScriptedServer server({closingReply(503), closingReply(503), closingReply(503), closingReply(200, "", "done")});
  const Outcome outcome = run(server.server.url());
  EXPECT_EQ(outcome.status, 200);
  EXPECT_EQ(server.seen().size(), 4u);
  ASSERT_EQ(outcome.waits.size(), 3u);
  // The middle of each range doubles, 0.5, 1 and 2 seconds, and the jitter moves a wait by up to
  // half of it either way: 0.5 gives 0.25 to 0.75.
  const double bounds[][2] = {{0.25, 0.75}, {0.5, 1.5}, {1, 3}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_GE(outcome.waits[i], bounds[i][0]);
    EXPECT_LE(outcome.waits[i], bounds[i][1]);
  }
  // Only the last wait can reach two seconds.
  if (outcome.waits[2] >= 2) {
    // The notice shows whole seconds, so a wait of 2.4 reads as 2s.
    EXPECT_EQ(outcome.notices, std::vector<std::string>{"Anthropic: HTTP 503. Retry 3 of 3 after " +
                                                        std::to_string(std::lround(outcome.waits[2])) + "s."});
  } else {
    EXPECT_TRUE(outcome.notices.empty());
  }
}

TEST_F(StreamingHTTPTest, TheServersWaitIsHonoured) {
  struct Case {
    std::string headers;
    double wait;
    std::vector<std::string> notices;
  };
  // In order: 120 seconds are cut to 60; a date long past gives the floor of 0.1, too short for a
  // notice; an unreadable Retry-After leaves the millisecond header to give 2.5, shown rounded as
  // 3s; and spaces around the number are ignored.
  const Case cases[] = {
      {"Retry-After: 120\r\n", 60, {"OpenAI: rate limited (HTTP 429). Retry 1 of 3 after 60s."}},
      {"Retry-After: Sun, 06 Nov 1994 08:49:37 GMT\r\n", 0.1, {}},
      {"Retry-After: soon\r\nretry-after-ms: 2500\r\n",
       2.5,
       {"OpenAI: rate limited (HTTP 429). Retry 1 of 3 after 3s."}},
      {"Retry-After:  7 \r\n", 7, {"OpenAI: rate limited (HTTP 429). Retry 1 of 3 after 7s."}},
  };
  for (const Case& c : cases) {
    ScriptedServer server({closingReply(429, c.headers), closingReply(200)});
    const Outcome outcome = run(server.server.url(), "OpenAI");
    EXPECT_EQ(outcome.status, 200) << c.headers;
    // Compared exactly, since a wait named by the server gets no jitter.
    EXPECT_EQ(outcome.waits, std::vector<double>{c.wait}) << c.headers;
    EXPECT_EQ(outcome.notices, c.notices) << c.headers;
  }
}

TEST_F(StreamingHTTPTest, AttemptsEndWithTheLastResponseOrTheFirstFinalOne) {
  struct Case {
    int status;
    int max_attempts;
    std::size_t requests;
  };
  // A 500 uses up all four attempts, a 404 is final at once, and a maximum of 0 acts like 1.
  const Case cases[] = {{500, 4, 4}, {404, 4, 1}, {503, 0, 1}, {503, 1, 1}};
  for (const Case& c : cases) {
    ScriptedServer server({closingReply(c.status)});
    const Outcome outcome = run(server.server.url(), "Anthropic", c.max_attempts);
    EXPECT_EQ(outcome.status, c.status) << c.status;
    EXPECT_EQ(server.seen().size(), c.requests) << c.status;
    // One wait lies between two requests and none follows the last: four requests give three
    // waits.
    EXPECT_EQ(outcome.waits.size(), c.requests - 1) << c.status;
  }
}

// A refused connection counts as transient, so attempts 1 to 3 each end in a wait, and the fourth
// returns the error itself.
TEST_F(StreamingHTTPTest, AClosedPortFailsAfterTheBackoffRetries) {
  const Outcome outcome =
      run("http://127.0.0.1:" + std::to_string(vorlix::testing::closedLoopbackPort()) + "/v1/messages");
  ASSERT_FALSE(outcome.status);
  const auto* error = std::get_if<TransportError>(&outcome.status.error());
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->code, TransportErrorCode::cannotConnectToHost);
  EXPECT_EQ(outcome.waits.size(), 3u);
}

TEST_F(StreamingHTTPTest, ACancelledWaitEndsTheRequest) {
  ScriptedServer retried_status({closingReply(503), closingReply(200)});
  // The sleeper returns false on the first wait, so the 200 that stands second in the list is not
  // asked for.
  const Outcome after_status = run(retried_status.server.url(), "Anthropic", 4, true);
  ASSERT_FALSE(after_status.status);
  EXPECT_TRUE(std::holds_alternative<StreamCanceled>(after_status.status.error()));
  EXPECT_EQ(retried_status.seen().size(), 1u);

  const Outcome after_transport =
      run("http://127.0.0.1:" + std::to_string(vorlix::testing::closedLoopbackPort()) + "/", "Anthropic", 4, true);
  ASSERT_FALSE(after_transport.status);
  // The same cancelled wait gives another type here, because it followed a transport failure and
  // not a status.
  EXPECT_TRUE(std::holds_alternative<TaskCanceled>(after_transport.status.error()));
}

TEST_F(StreamingHTTPTest, ABodyCutAfterTheHeadReachesTheReaderUnretried) {
  // The head promises 50 bytes and only 10 follow before the connection ends.
  ScriptedServer server({"HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\nsome of it"});
  HTTPRequest request;
  request.url = server.server.url();
  BytesOptions options;
  options.label = "Anthropic";
  options.defaults = &defaults;
  // The loop is over once a 200 head has arrived, so this succeeds and the cut shows only when the
  // body is read. Sending again at that point could repeat text the reader already has.
  auto sent = bytes(request, *session, options);
  ASSERT_TRUE(sent);
  const auto body = collectBody(sent->body);
  ASSERT_FALSE(body);
  const auto* error = std::get_if<TransportError>(&body.error());
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->code, TransportErrorCode::networkConnectionLost);
  EXPECT_EQ(server.seen().size(), 1u);
}

TEST_F(StreamingHTTPTest, TheClientIdentityGoesOnlyToTheServiceHost) {
  ScriptedServer server({closingReply(200)});
  const int port = server.server.port();
  // Both requests below reach this one server, but only the first names the host written in the
  // setting; the hosts are compared as text, not by where they lead.
  defaults.set("vorlix.remote.baseURL", std::string("http://localhost:" + std::to_string(port)));
  run("http://localhost:" + std::to_string(port) + "/v1/sessions");
  run("http://127.0.0.1:" + std::to_string(port) + "/v1/sessions");
  const auto requests = server.seen();
  ASSERT_EQ(requests.size(), 2u);
  // The line break and the colon tie the match to a whole header line, while the check for absence
  // looks for the bare name anywhere.
  EXPECT_NE(requests[0].find("\r\nX-VORLIX-Client: "), std::string::npos) << requests[0];
  EXPECT_EQ(requests[1].find("X-VORLIX-Client"), std::string::npos) << requests[1];
}

TEST_F(StreamingHTTPTest, AServiceAddressReadBeforehandStandsForTheSetting) {
  ScriptedServer server({closingReply(200)});
  const std::string service = "http://localhost:" + std::to_string(server.server.port());
  defaults.set("vorlix.remote.baseURL", std::string("https://elsewhere.example"));
  // The first pass hands the service address over and matches the host. The second leaves it out,
  // so the setting is read, names another host, and no identity is sent.
  for (const std::optional<std::string>& read : {std::optional<std::string>(service), std::optional<std::string>()}) {
    HTTPRequest request;
    request.url = service + "/v1/sessions";
    BytesOptions options;
    options.label = "Anthropic";
    options.defaults = &defaults;
    options.serviceBaseURL = read;
    ASSERT_TRUE(bytes(request, *session, options));
  }
  const auto requests = server.seen();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_NE(requests[0].find("\r\nX-VORLIX-Client: "), std::string::npos) << requests[0];
  EXPECT_EQ(requests[1].find("X-VORLIX-Client"), std::string::npos) << requests[1];
}

TEST_F(StreamingHTTPTest, LogLinesNameTheRetryAndNothingOfTheRequest) {
  // The four marked strings sit in the reply's header, the reply's body, the query and a request
  // header, so a leak from each of these places would show.
  ScriptedServer server({closingReply(503, "X-Secret: reply-secret\r\n", "body-secret"), closingReply(200)});
  HTTPRequest request;
  request.url = server.server.url("/v1/messages?key=query-secret");
  request.headers.set("Authorization", "Bearer header-secret");
  BytesOptions options;
  options.label = "Gemini";
  options.sleep = [](double) { return true; };
  options.defaults = &defaults;
  // Must exist before the call, or the retry's line would not be captured.
  const vorlix::testing::LogCapture log;
  ASSERT_TRUE(bytes(request, *session, options));
  const auto lines = log.lines();
  ASSERT_FALSE(lines.empty());
  bool named_retry = false;
  for (const std::string& line : lines) {
    for (const char* secret : {"query-secret", "header-secret", "reply-secret", "body-secret"}) {
      EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
    // Also requires the expected line, since a log that said nothing useful would pass the search
    // for secrets.
    named_retry = named_retry || line.find("Gemini HTTP 503 (attempt 1); retrying in ") != std::string::npos;
  }
  EXPECT_TRUE(named_retry);
}

TEST_F(StreamingHTTPTest, ASilentServerIsRetriedOnlyOnShortSessionsThatAllowIt) {
  struct Case {
    double session_timeout;
    bool retry_timeouts;
    std::size_t requests;
  };
  // A 60-second session with retries allowed sends twice. A 600-second session, or one with
  // retries turned off, sends once and returns the timeout.
  const Case cases[] = {{60, true, 2}, {600, true, 1}, {60, false, 1}};
  for (const Case& c : cases) {
    // Silent until the client gives up on the first request only.
    std::mutex mutex;
    int connections = 0;
    LoopbackServer server([&](LoopbackConnection& connection) {
      connection.readRequest();
      const std::lock_guard lock(mutex);
      // The lock is held through waitForClose, so a second connection is answered only after the
      // client has closed the first.
      if (++connections == 1) {
        connection.waitForClose();
      } else {
        connection.write(closingReply(200));
      }
    });
    const auto timing = HTTPSession::make({.requestTimeout = c.session_timeout, .resourceTimeout = 3600});
    HTTPRequest request;
    request.url = server.url();
    // Makes each silent attempt fail after a second, while the session's longer timeout still
    // decides whether it is retried.
    request.timeout = 1;
    BytesOptions options;
    options.label = "Anthropic";
    options.retryTimeouts = c.retry_timeouts;
    options.sleep = [](double) { return true; };
    options.defaults = &defaults;
    const auto sent = bytes(request, *timing, options);
    EXPECT_EQ(server.connections(), static_cast<int>(c.requests)) << c.session_timeout;
    if (c.requests == 2) {
      ASSERT_TRUE(sent) << c.session_timeout;
      EXPECT_EQ(sent->response.status, 200);
    } else {
      ASSERT_FALSE(sent) << c.session_timeout;
      EXPECT_EQ(std::get<TransportError>(sent.error()).code, TransportErrorCode::timedOut);
    }
  }
}

TEST_F(StreamingHTTPTest, CancellingDuringTheServersWaitEndsTheRequestAtOnce) {
  // Declared before the server, whose handler uses it and the counter by reference.
  const CancelSignal cancel;
  std::atomic<int> requests = 0;
  // Cancelled once the server answered: wherever the client is then
  // (reading the head, discarding the body, in the 60-second wait), the
  // request ends with the cancellation and is not sent again.
  LoopbackServer server([&](LoopbackConnection& connection) {
    connection.readRequest();
    ++requests;
    connection.write(closingReply(503, "Retry-After: 60\r\n"));
    cancel.cancel();
  });
  HTTPRequest request;
  request.url = server.url();
  BytesOptions options;
  options.label = "Anthropic";
  // With no sleeper given, the default one waits on this signal, which lets the 60-second wait end
  // early.
  options.cancel = &cancel;
  options.defaults = &defaults;
  const auto sent = bytes(request, *session, options);
  ASSERT_FALSE(sent);
  // Sending, discarding and waiting after a status all report StreamCanceled, so the result does
  // not depend on where the cancellation lands.
  EXPECT_TRUE(std::holds_alternative<StreamCanceled>(sent.error()));
  EXPECT_EQ(requests.load(), 1);
}

}  // namespace
}  // namespace vorlix::StreamingHTTP
