/*
 * Checks when buffered reply text reaches the apply callback, and in what batches. Time is the
 * manual queue's: it moves only through advance(), so a test can stop one millisecond short of a
 * flush without sleeping. Buffers from made() record each batch in `applied` with the queue's
 * time, and the tests read both back. Later cases cover direct flushes that overtake a timer, and
 * a buffer or an owner that is gone when the timer fires.
 */
#include "agent/loop/AgentStreamTextBuffer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "base/testing/ManualMainQueue.h"

namespace vorlix {
namespace {

using namespace std::chrono_literals;

struct Applied {
  std::chrono::steady_clock::time_point at;
  AgentStreamTextBuffer::Batch batch;
};

class AgentStreamTextBufferTest : public ::testing::Test {
 protected:
  // The recorded batch has to be a copy: flush() clears the map it passed as soon as the callback
  // returns.
  std::shared_ptr<AgentStreamTextBuffer> made() {
    return AgentStreamTextBuffer::make(
        [this](const AgentStreamTextBuffer::Batch& batch) { applied.push_back({queue.now(), batch}); }, queue);
  }

  testing::ManualMainQueue queue;
  std::vector<Applied> applied;
  // The two ids must differ, or the texts of the two-message test would merge under one key.
  const UUID first;
  const UUID second;
};

TEST_F(AgentStreamTextBufferTest, DeltasWithinTheIntervalGoInOneBatchFiftyMillisecondsAfterTheFirst) {
  const auto buffer = made();
  const auto start = queue.now();
  buffer->append("a", first);
  queue.advance(10ms);
  buffer->append("b", first);
  queue.advance(39ms);
  // Appended at 10 + 39 = 49 ms, one short of the interval, so it still joins the batch. Later
  // appends do not push the flush back.
  buffer->append("c", first);
  EXPECT_TRUE(applied.empty());
  queue.advance(1ms);
  ASSERT_EQ(applied.size(), 1u);
  EXPECT_EQ(applied[0].at, start + 50ms);
  EXPECT_EQ(applied[0].batch, (AgentStreamTextBuffer::Batch{{first, "abc"}}));
  EXPECT_FALSE(buffer->flushScheduled());
  // The appends of "b" and "c" found a flush already scheduled and posted none of their own, so a
  // further second brings no second batch.
  queue.advance(1s);
  EXPECT_EQ(applied.size(), 1u);
}

TEST_F(AgentStreamTextBufferTest, TwoMessagesShareOneBatch) {
  const auto buffer = made();
  buffer->append("one ", first);
  buffer->append("two", second);
  buffer->append("more", first);
  queue.advance(50ms);
  ASSERT_EQ(applied.size(), 1u);
  EXPECT_EQ(applied[0].batch, (AgentStreamTextBuffer::Batch{{first, "one more"}, {second, "two"}}));
}

TEST_F(AgentStreamTextBufferTest, ADirectFlushAppliesAtOnceAndTheTimerThenFindsNothing) {
  const auto buffer = made();
  buffer->append("x", first);
  queue.advance(20ms);
  buffer->flush();
  ASSERT_EQ(applied.size(), 1u);
  EXPECT_EQ(applied[0].batch, (AgentStreamTextBuffer::Batch{{first, "x"}}));
  EXPECT_FALSE(buffer->flushScheduled());
  // The timer posted by the append is not cancelled by the direct flush; it still fires at 50 ms
  // and returns early on an empty buffer.
  queue.advance(1s);
  EXPECT_EQ(applied.size(), 1u);
  // Nothing pending: no call, and still idle.
  buffer->flush();
  EXPECT_EQ(applied.size(), 1u);
  EXPECT_FALSE(buffer->flushScheduled());
}

TEST_F(AgentStreamTextBufferTest, AnAppendAfterADirectFlushStartsASecondTimer) {
  const auto buffer = made();
  const auto start = queue.now();
  buffer->append("x", first);
  queue.advance(20ms);
  buffer->flush();
  // The direct flush cleared the scheduled flag, so this append posts a timer of its own while the
  // first is still due.
  buffer->append("y", first);
  EXPECT_TRUE(buffer->flushScheduled());
  // The first timer fires at 50 ms and flushes what is there; the second,
  // due at 70 ms, finds nothing.
  queue.advance(30ms);
  ASSERT_EQ(applied.size(), 2u);
  // "y" came at 20 ms and leaves at 50 ms: a leftover timer can shorten the wait, here to 30 ms,
  // but not lengthen it.
  EXPECT_EQ(applied[1].at, start + 50ms);
  EXPECT_EQ(applied[1].batch, (AgentStreamTextBuffer::Batch{{first, "y"}}));
  queue.advance(1s);
  EXPECT_EQ(applied.size(), 2u);
}

TEST_F(AgentStreamTextBufferTest, ABufferReleasedBeforeItsTimerAppliesNothing) {
  auto buffer = made();
  buffer->append("lost", first);
  // The posted task holds the buffer weakly, so this drops the last reference and the pending text
  // with it.
  buffer.reset();
  queue.advance(1s);
  EXPECT_TRUE(applied.empty());
}

TEST_F(AgentStreamTextBufferTest, AnApplyWhoseOwnerIsGoneDropsTheBatch) {
  struct Owner {
    std::vector<std::string> texts;
  };
  auto owner = std::make_shared<Owner>();
  const auto buffer = AgentStreamTextBuffer::make(
      [weak = std::weak_ptr<Owner>(owner)](const AgentStreamTextBuffer::Batch& batch) {
        if (const auto alive = weak.lock()) {
          for (const auto& [id, text] : batch) alive->texts.push_back(text);
        }
      },
      queue);
  buffer->append("kept", first);
  queue.advance(50ms);
  EXPECT_EQ(owner->texts, std::vector<std::string>{"kept"});
  const std::weak_ptr<Owner> gone = owner;
  owner.reset();
  // The buffer outlives its owner here: the flush still runs and calls apply, and it is the
  // callback's failed lock that drops the text.
  buffer->append("dropped", first);
  queue.advance(50ms);
  EXPECT_TRUE(gone.expired());
  EXPECT_FALSE(buffer->flushScheduled());
}

}  // namespace
}  // namespace vorlix
