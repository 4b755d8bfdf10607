/*
 * Runs real producer threads against the stream and checks what its consumer sees: the order of
 * events, a single lasting end, cancellation and the task-locals of the producer. Most bodies
 * capture the test's locals by reference, which holds because those locals are declared before the
 * stream and its destructor joins the thread first. Promises and condition variables fix the order
 * between the two threads, so no test depends on sleeping.
 */
#include "agent/providers/ProviderEventStream.h"

#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "base/testing/BlockingWait.h"
#include "base/testing/ManualMainQueue.h"

namespace vorlix {
namespace {

using stream_event::TextDelta;

std::expected<void, AgentFailure> finished() { return {}; }

// Every text delta until the end, and how the stream ended.
struct Drained {
  std::vector<std::string> texts;
  std::optional<AgentFailure> failure;
};

// Blocks until the stream is over. A failed `next` is the failure, and an empty optional inside a
// good one is the normal end. Events other than text deltas make std::get throw, so this suits
// text-only producers.
Drained drain(ProviderEventStream& stream) {
  Drained drained;
  while (true) {
    auto next = stream.next();
    if (!next) {
      drained.failure = next.error();
      return drained;
    }
    if (!*next) return drained;
    drained.texts.push_back(std::get<TextDelta>(**next).text);
  }
}

TEST(ProviderEventStream, BuffersEveryEventInOrderForALateReader) {
  std::promise<void> producerDone;
  ProviderEventStream stream = providerEventStream([&](const ProviderEventContinuation& out) {
    for (int i = 0; i < 10000; ++i) out.yield(TextDelta{std::to_string(i)});
    producerDone.set_value();
    return finished();
  });
  // Nothing is read until the producer has yielded all 10000 events, so they must all have been
  // buffered and yield cannot have waited for a reader.
  producerDone.get_future().wait();
  const Drained drained = drain(stream);
  ASSERT_EQ(drained.texts.size(), 10000u);
  for (int i = 0; i < 10000; ++i) EXPECT_EQ(drained.texts[i], std::to_string(i));
  EXPECT_FALSE(drained.failure);
}

TEST(ProviderEventStream, AFailingProducerEndsWithItsErrorAfterItsEvents) {
  ProviderEventStream stream = providerEventStream([](const ProviderEventContinuation& out) {
    out.yield(TextDelta{"a"});
    out.yield(TextDelta{"b"});
    out.yield(stream_event::TextBlockStarted{});
    return std::expected<void, AgentFailure>(std::unexpected(AgentError(AgentError::Http{529, "overloaded"})));
  });
  std::vector<AnthropicStreamEvent> events;
  while (true) {
    auto next = stream.next();
    if (!next) {
      EXPECT_EQ(next.error(), AgentFailure(AgentError(AgentError::Http{529, "overloaded"})));
      break;
    }
    // A normal end would leave nothing to dereference below, and the loop expects the failure as
    // its only way out.
    ASSERT_TRUE(*next) << "ended normally";
    events.push_back(**next);
  }
  EXPECT_EQ(events, (std::vector<AnthropicStreamEvent>{TextDelta{"a"}, TextDelta{"b"},
                                                       stream_event::TextBlockStarted{}}));
  // The end stays the end.
  EXPECT_FALSE(stream.next());
}

// A producer that waits on its "transfer" until the consumer cancels it.
struct BlockedTransfer {
  std::mutex mutex;
  std::condition_variable changed;
  bool stopped = false;
  bool started = false;

  // The handler is set before `started`, so once waitStarted() returns, a cancel is sure to reach
  // it. Both flags change under the mutex and the waits test them, so a signal sent before a wait
  // begins is not lost.
  std::expected<void, AgentFailure> run(const ProviderEventContinuation& out) {
    out.onCancel([this] {
      const std::lock_guard lock(mutex);
      stopped = true;
      changed.notify_all();
    });
    out.yield(TextDelta{"partial"});
    std::unique_lock lock(mutex);
    started = true;
    changed.notify_all();
    changed.wait(lock, [this] { return stopped; });
    return std::unexpected(AgentFailure(AgentFailure::Canceled{}));
  }
  void waitStarted() {
    std::unique_lock lock(mutex);
    changed.wait(lock, [this] { return started; });
  }
};

TEST(ProviderEventStream, DroppingTheStreamCancelsTheProducer) {
  BlockedTransfer transfer;
  {
    const ProviderEventStream stream =
        providerEventStream([&](const ProviderEventContinuation& out) { return transfer.run(out); });
    // Without this the stream could be dropped before the body had reached its wait, and the test
    // would not show a blocked producer being released.
    transfer.waitStarted();
  }
  // The destructor joined the producer, which only returns once cancelled.
  EXPECT_TRUE(transfer.stopped);
}

TEST(ProviderEventStream, CancelEndsAWaitingReaderWithTheCancellation) {
  BlockedTransfer transfer;
  ProviderEventStream stream =
      providerEventStream([&](const ProviderEventContinuation& out) { return transfer.run(out); });
  // Takes the one event the body yields, so that only the cancellation is left to read.
  ASSERT_EQ(stream.next().value(), AnthropicStreamEvent(TextDelta{"partial"}));
  // Cancels from another thread, as a consumer's owner might. Joining it means the cancellation is
  // complete before the next read.
  std::thread([&stream] { stream.cancel(); }).join();
  const auto next = stream.next();
  ASSERT_FALSE(next);
  EXPECT_TRUE(next.error().isCancellation());
}

TEST(ProviderEventStream, DroppingTheStreamStopsTheBodysRead) {
  auto [body, writer] = ByteStream::make();
  // One line and no end: the first read succeeds and the next would block forever if nothing
  // cancelled it.
  writer.append("data: {\"a\":1}\n");
  std::promise<std::string> bodyEnded;
  {
    const ProviderEventStream stream = providerEventStream([&, &body = body](const ProviderEventContinuation& out) {
      // Lets the stream's cancel break off the blocked read. Without it the destructor would wait
      // forever for the thread. If the stream is already cancelled by now, the canceller runs at
      // once.
      out.onCancel(body.canceller());
      while (true) {
        auto chunk = body.next();  // the second read waits for bytes that never come
        if (!chunk) {
          bodyEnded.set_value(std::holds_alternative<StreamCanceled>(chunk.error()) ? "canceled" : "transport");
          return std::expected<void, AgentFailure>(std::unexpected(AgentFailure::from(chunk.error())));
        }
        if (!*chunk) break;
      }
      bodyEnded.set_value("ended");
      return finished();
    });
  }
  // The producer was joined at the end of the scope above, so the promise is already set and this
  // does not wait.
  EXPECT_EQ(bodyEnded.get_future().get(), "canceled");
  EXPECT_TRUE(writer.isCancelled());
}

const TaskLocal<std::string> kTurnLabel{"none"};

TEST(ProviderEventStream, AMainQueueConsumerGetsTheEventsAndTheProducerSeesItsTaskLocals) {
  testing::ManualMainQueue queue;
  // The stream is made inside the task, so the snapshot it takes holds whatever label is bound
  // while the task runs.
  const auto consume = []() -> Task<std::vector<std::string>> {
    ProviderEventStream stream = providerEventStream([](const ProviderEventContinuation& out) {
      out.yield(TextDelta{kTurnLabel.get()});
      // The body reports its own thread, showing that it runs off the main queue even though its
      // consumer is on it.
      out.yield(TextDelta{isMainThread() ? "main" : "worker"});
      return finished();
    });
    std::vector<std::string> texts;
    while (true) {
      auto next = co_await stream.nextEvent();
      if (!next || !*next) break;
      texts.push_back(std::get<TextDelta>(**next).text);
    }
    co_return texts;
  };
  // Bound to `turn 1`, the label reaches the producer thread. The second run has no binding and
  // sees the default `none`, so the first has not leaked into it.
  EXPECT_EQ(testing::blockingWait(kTurnLabel.withValue("turn 1", consume()), queue),
            (std::vector<std::string>{"turn 1", "worker"}));
  EXPECT_EQ(testing::blockingWait(consume(), queue), (std::vector<std::string>{"none", "worker"}));
}

}  // namespace
}  // namespace vorlix
