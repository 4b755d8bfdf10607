/*
 * Tests the mailbox queue with numbered messages, first on one thread, then with producers on
 * threads of their own. The tests fill a queue to its 64 slots and look at what each push mode
 * does next, compare order against a deque, and count what is disposed of. In every test the main
 * thread is the only one that pops, as the queue demands. Most checks compare sequence numbers
 * from drain with those from range, whose upper end is left out.
 */
#include "platform/BlockingQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <random>
#include <thread>
#include <vector>

namespace nimbrel::platform {
namespace {

using namespace std::chrono_literals;

// Trivially copyable, as the queue copies messages as bytes. The counter is a plain pointer for
// the same reason: all copies of a message count into the same int.
struct Numbered {
  std::uint32_t producer;
  std::uint32_t sequence;
  int* disposals;

  friend bool operator==(const Numbered& a, const Numbered& b) {
    return a.producer == b.producer && a.sequence == b.sequence;
  }
};

// Found by the queue through its argument's type, so it has to stay in the namespace of Numbered.
void dispose(const Numbered& message) noexcept {
  if (message.disposals != nullptr) ++*message.disposals;
}

Numbered number(std::uint32_t sequence, std::uint32_t producer = 0) { return {producer, sequence, nullptr}; }

using Queue = BlockingQueue<Numbered>;

// A push returns the count including its own message, so the results run from 1 to 64. Pushing
// with instant makes a queue that fills early fail the check instead of blocking the test.
void fill(Queue& queue) {
  for (std::uint32_t i = 0; i < Queue::capacity; ++i) ASSERT_EQ(queue.push(number(i), PushMode::instant()), i + 1);
}

std::vector<std::uint32_t> drain(Queue& queue) {
  std::vector<std::uint32_t> sequences;
  while (const std::optional<Numbered> message = queue.pop()) sequences.push_back(message->sequence);
  return sequences;
}

std::vector<std::uint32_t> range(std::uint32_t from, std::uint32_t to) {
  std::vector<std::uint32_t> values;
  for (std::uint32_t i = from; i < to; ++i) values.push_back(i);
  return values;
}

TEST(BlockingQueue, AnInstantPushIntoAFullQueueChangesNothing) {
  Queue queue;
  fill(queue);
  EXPECT_EQ(queue.push(number(64), PushMode::instant()), 0u);
  EXPECT_EQ(drain(queue), range(0, 64));
}

TEST(BlockingQueue, AForeverPushCompletesAfterOnePop) {
  Queue queue;
  fill(queue);
  std::atomic<std::uint32_t> count{0};
  std::thread producer([&] { count = queue.push(number(64), PushMode::forever()); });
  // Gives the producer time to reach its wait. Should it start later, count is still 0 here, and
  // the push finds the room made by the pop.
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(count.load(), 0u) << "pushed into a full queue";
  EXPECT_EQ(queue.pop()->sequence, 0u);
  producer.join();
  // The pop left 63 messages and the push made it 64 again; number 0 is gone and number 64 is
  // last, hence the range from 1 to 65.
  EXPECT_EQ(count.load(), 64u);
  EXPECT_EQ(drain(queue), range(1, 65));
}

TEST(BlockingQueue, ATimedPushGivesUpAfterItsTimeout) {
  Queue queue;
  fill(queue);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(queue.push(number(64), PushMode::timed(30ms)), 0u);
  // The clock was read before the push set its deadline, so the time measured cannot come out
  // below the timeout.
  EXPECT_GE(std::chrono::steady_clock::now() - start, 30ms);
  EXPECT_EQ(drain(queue), range(0, 64));
}

TEST(BlockingQueue, ATimedPushTakesRoomMadeWhileItWaits) {
  Queue queue;
  fill(queue);
  std::uint32_t count = 0;
  // A plain integer is enough for count, because it is read only after the join. The ten seconds
  // are far more than the pop below needs.
  std::thread producer([&] { count = queue.push(number(64), PushMode::timed(10s)); });
  std::this_thread::sleep_for(10ms);
  queue.pop();
  producer.join();
  EXPECT_EQ(count, 64u);
  EXPECT_EQ(drain(queue), range(1, 65));
}

// Random pushes and pops on one thread against a deque: counts, order and
// the wrap of both indices.
TEST(BlockingQueue, KeepsOrderAcrossTheWrapLikeADeque) {
  Queue queue;
  std::deque<std::uint32_t> model;
  // The fixed seed repeats the same sequence of operations on each run.
  std::mt19937 random(29);
  for (std::uint32_t i = 0; i < 20000; ++i) {
    // Three in five steps push, so the queue tends to fill up and the refusal of a full queue is
    // tested too, while the pops keep both indices moving round the slots.
    if (random() % 5 < 3) {
      const std::uint32_t count = queue.push(number(i), PushMode::instant());
      if (model.size() == Queue::capacity) {
        ASSERT_EQ(count, 0u);
      } else {
        model.push_back(i);
        ASSERT_EQ(count, model.size());
      }
    } else {
      const std::optional<Numbered> popped = queue.pop();
      ASSERT_EQ(popped.has_value(), !model.empty());
      // The deque is empty here as well, and its front must not be read.
      if (!popped) continue;
      ASSERT_EQ(popped->sequence, model.front());
      model.pop_front();
    }
  }
}

// Four producers of numbered messages (two waiting without limit, two in
// short timed waits they retry) and one consumer: each producer's messages
// arrive once each, in its order.
TEST(BlockingQueue, FourProducersOneConsumerLoseAndDoubleNothing) {
  constexpr std::uint32_t producers = 4;
  constexpr std::uint32_t per_producer = 20000;
  Queue queue;
  std::vector<std::thread> threads;
  for (std::uint32_t p = 0; p < producers; ++p) {
    threads.emplace_back([&queue, p] {
      const PushMode mode = p % 2 == 0 ? PushMode::forever() : PushMode::timed(50us);
      for (std::uint32_t i = 0; i < per_producer; ++i) {
        // A timed push that gives up returns 0 and leaves the message with the producer, which
        // offers the same number again; moving on would lose it.
        while (queue.push(number(i, p), mode) == 0) {
        }
      }
    });
  }
  // One model per producer, since the order between different producers is not fixed.
  std::vector<std::deque<std::uint32_t>> expected(producers);
  for (auto& model : expected) {
    for (std::uint32_t i = 0; i < per_producer; ++i) model.push_back(i);
  }
  for (std::uint32_t received = 0; received < producers * per_producer;) {
    const std::optional<Numbered> message = queue.pop();
    if (!message) {
      // An empty queue makes pop return at once, so the consumer lets the producers run before it
      // asks again.
      std::this_thread::yield();
      continue;
    }
    ASSERT_LT(message->producer, producers);
    std::deque<std::uint32_t>& model = expected[message->producer];
    ASSERT_FALSE(model.empty()) << "producer " << message->producer << " doubled";
    ASSERT_EQ(message->sequence, model.front()) << "producer " << message->producer;
    model.pop_front();
    ++received;
  }
  for (std::thread& thread : threads) thread.join();
  // All 80000 expected messages have been taken and the producers have ended, so anything left
  // would be a double.
  EXPECT_FALSE(queue.pop().has_value());
}

TEST(BlockingQueue, DisposesOfWhatIsStillQueuedWhenItGoes) {
  int disposals = 0;
  {
    Queue queue;
    for (std::uint32_t i = 0; i < 3; ++i) queue.push({0, i, &disposals}, PushMode::instant());
    queue.pop();
    EXPECT_EQ(disposals, 0) << "a popped message is the popper's";
  }
  // Three were pushed and one was popped, so the queue's destructor disposes of the other two.
  EXPECT_EQ(disposals, 2);
}

}  // namespace
}  // namespace nimbrel::platform
