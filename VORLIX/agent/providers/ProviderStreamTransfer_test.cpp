// The provider event stream over a real transfer: its consumer going away
// stops the request on the wire, and each stream's retry notices reach only
// the conversation that made it.

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "agent/providers/ProviderEventStream.h"
#include "base/Defaults.h"
#include "base/testing/BlockingWait.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"
#include "net/CancelSignal.h"
#include "net/RetryNotices.h"
#include "net/StreamingHTTP.h"
#include "net/testing/LoopbackServer.h"

namespace vorlix {
namespace {

using stream_event::TextDelta;
using testing::LoopbackConnection;
using testing::LoopbackServer;
using testing::closingReply;
using namespace std::chrono_literals;

struct ProviderStreamTransferTest : ::testing::Test {
  // A body as a client writes it: the request bound to the stream's
  // cancellation, then each chunk of the reply yielded as a text delta.
  // How it ended goes to `ended` when given.
  ProviderStreamBody streamFrom(std::string url, std::string label, StreamingHTTP::Sleeper sleep = nullptr,
                                std::promise<std::optional<AgentFailure>>* ended = nullptr) {
    return [this, url = std::move(url), label = std::move(label), sleep = std::move(sleep),
            ended](const ProviderEventContinuation& out) -> std::expected<void, AgentFailure> {
      const auto end = [ended](std::optional<AgentFailure> failure) -> std::expected<void, AgentFailure> {
        if (ended != nullptr) ended->set_value(failure);
        if (failure) return std::unexpected(*failure);
        return {};
      };
      const CancelSignal cancel;
      out.onCancel([cancel] { cancel.cancel(); });
      HTTPRequest request;
      request.url = url;
      StreamingHTTP::BytesOptions options;
      options.label = label;
      options.cancel = &cancel;
      options.sleep = sleep;
      options.defaults = &defaults;
      auto sent = StreamingHTTP::bytes(request, *session, options);
      if (!sent) return end(AgentFailure::fromRequest(sent.error()));
      out.onCancel(sent->body.canceller());
      while (true) {
        auto chunk = sent->body.next();
        if (!chunk) return end(AgentFailure::from(chunk.error()));
        if (!*chunk) return end(std::nullopt);
        out.yield(TextDelta{**chunk});
      }
    };
  }

  testing::ManualMainQueue queue;
  testing::TemporaryFolder folder;
  Defaults defaults{folder.path(), queue};
  std::shared_ptr<HTTPSession> session = HTTPSession::make({.requestTimeout = 30, .resourceTimeout = 60});
};

TEST_F(ProviderStreamTransferTest, DroppingTheStreamClosesATricklingConnectionWithinASecond) {
  std::promise<void> closed;
  LoopbackServer server([&](LoopbackConnection& connection) {
    connection.readRequest();
    connection.write("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nsome\r\n");
    connection.waitForClose();
    closed.set_value();
  });
  auto closed_seen = closed.get_future();
  std::promise<std::optional<AgentFailure>> body_ended;
  {
    ProviderEventStream stream = providerEventStream(streamFrom(server.url(), "Anthropic", nullptr, &body_ended));
    ASSERT_EQ(stream.next().value(), AnthropicStreamEvent(TextDelta{"some"}));
  }
  EXPECT_EQ(closed_seen.wait_for(1s), std::future_status::ready);
  const auto failure = body_ended.get_future().get();
  ASSERT_TRUE(failure);
  EXPECT_TRUE(failure->isCancellation());
  EXPECT_EQ(server.connections(), 1);
}

TEST_F(ProviderStreamTransferTest, DroppingTheStreamDuringARetryWaitEndsItAsTheAgentsCancellation) {
  std::promise<void> answered;
  LoopbackServer server([&](LoopbackConnection& connection) {
    connection.readRequest();
    connection.write(closingReply(503, "Retry-After: 60\r\n"));
    answered.set_value();
  });
  std::promise<std::optional<AgentFailure>> body_ended;
  auto ended = body_ended.get_future();
  {
    const ProviderEventStream stream =
        providerEventStream(streamFrom(server.url(), "Anthropic", nullptr, &body_ended));
    answered.get_future().wait();
  }
  // The destructor waited for the producer, so the 60-second wait ended
  // with the drop rather than running out.
  ASSERT_EQ(ended.wait_for(0s), std::future_status::ready);
  const auto failure = ended.get();
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->value(), AgentFailure::Case(AgentError(AgentError::Canceled{})));
  EXPECT_EQ(server.connections(), 1);
}

// Holds each server's answer until both requests have arrived, so that the
// two streams' retries overlap.
struct BothArrived {
  void arriveAndWait() {
    std::unique_lock lock(mutex);
    ++arrived;
    changed.notify_all();
    changed.wait(lock, [this] { return arrived >= 2; });
  }
  std::mutex mutex;
  std::condition_variable changed;
  int arrived = 0;
};

TEST_F(ProviderStreamTransferTest, EachStreamsRetryNoticesReachOnlyItsOwnSink) {
  BothArrived both;
  // The first request of each server is rate limited for 3 s (a wait long
  // enough to be told), the next one answered.
  const auto rateLimitedOnce = [&both](std::atomic<int>& requests) {
    return [&both, &requests](LoopbackConnection& connection) {
      connection.readRequest();
      if (requests++ == 0) {
        both.arriveAndWait();
        connection.write(closingReply(429, "Retry-After: 3\r\n"));
      } else {
        connection.write(closingReply(200, "", "ok"));
      }
    };
  };
  std::atomic<int> anthropic_requests = 0;
  std::atomic<int> openai_requests = 0;
  LoopbackServer anthropic(rateLimitedOnce(anthropic_requests));
  LoopbackServer openai(rateLimitedOnce(openai_requests));

  std::mutex mutex;
  std::vector<std::string> anthropic_notices;
  std::vector<std::string> openai_notices;
  const auto collector = [&mutex](std::vector<std::string>& into) {
    return StreamingHTTP::RetryNoticeSink{[&mutex, &into](const std::string& text) {
      const std::lock_guard lock(mutex);
      into.push_back(text);
    }};
  };
  const StreamingHTTP::Sleeper virtual_wait = [](double) { return true; };
  const auto consume = [&](std::string url, std::string label) -> Task<std::string> {
    ProviderEventStream stream = providerEventStream(streamFrom(url, label, virtual_wait));
    std::string text;
    while (true) {
      auto next = co_await stream.nextEvent();
      if (!next || !*next) break;
      text += std::get<TextDelta>(**next).text;
    }
    co_return text;
  };
  auto first = spawn(StreamingHTTP::noticeSink.withValue(collector(anthropic_notices),
                                                         consume(anthropic.url(), "Anthropic")),
                     TaskContext(queue));
  auto second = spawn(StreamingHTTP::noticeSink.withValue(collector(openai_notices), consume(openai.url(), "OpenAI")),
                      TaskContext(queue));
  testing::runUntil(queue, [&] { return first.isDone() && second.isDone(); });

  EXPECT_EQ(first.result(), "ok");
  EXPECT_EQ(second.result(), "ok");
  EXPECT_EQ(anthropic_notices,
            (std::vector<std::string>{"Anthropic: rate limited (HTTP 429). Retry 1 of 3 after 3s."}));
  EXPECT_EQ(openai_notices, (std::vector<std::string>{"OpenAI: rate limited (HTTP 429). Retry 1 of 3 after 3s."}));
}

}  // namespace
}  // namespace vorlix
