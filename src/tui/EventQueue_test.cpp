/*
 * Runs EventQueue with real threads to check its order, its blocking and its closing. Where a push
 * has to block, the test waits until the queue itself counts the waiting producer, so nothing
 * depends on a sleep of guessed length.
 */
#include "tui/EventQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace nimbrel::tui {
namespace {

struct Numbered {
  int producer = 0;
  int sequence = 0;
};

using Queue = EventQueue<Numbered>;

// Spins until the count matches exactly; a producer that never blocks would show as a hang.
void waitUntilProducersWait(const Queue& queue, std::size_t count) {
  while (queue.waitingProducers() != count) std::this_thread::yield();
}

TEST(EventQueue, The513thPushWaitsForAPop) {
  Queue queue;
  for (int i = 0; i < 512; ++i) queue.push({0, i});
  std::atomic<bool> pushed = false;
  std::thread producer([&] {
    queue.push({0, 512});
    pushed = true;
  });
  // The queue raises its count under the lock and gives the lock up only by waiting, so a count of
  // 1 means the producer has found the queue full.
  waitUntilProducersWait(queue, 1);
  EXPECT_FALSE(pushed);
  EXPECT_EQ(queue.pop().sequence, 0);
  producer.join();
  EXPECT_TRUE(pushed);
  for (int i = 1; i <= 512; ++i) EXPECT_EQ(queue.pop().sequence, i);
}

// Indices count to 1024: runs of pushes and pops carry them round the end
// several times, and a full queue straddles the wrap.
TEST(EventQueue, KeepsItsOrderAcrossTheIndexWrap) {
  Queue queue;
  int pushed = 0;
  int popped = 0;
  // The first run of 512 starts at index 900 and ends at 1412 - 1024 = 388, so the queue is full
  // across the wrap. The runs add up to 2543.
  for (const int run : {300, 300, 300, 512, 100, 512, 7, 512}) {
    for (int i = 0; i < run; ++i) queue.push({0, pushed++});
    for (int i = 0; i < run; ++i) ASSERT_EQ(queue.pop().sequence, popped++);
  }
  EXPECT_GT(pushed, 2 * 1024);
}

TEST(EventQueue, APopWaitsForAPush) {
  Queue queue;
  // Either thread may come first; the pop has to return 42 both ways.
  std::thread consumer([&] { EXPECT_EQ(queue.pop().sequence, 42); });
  queue.push({0, 42});
  consumer.join();
}

// Two producers wait on a full queue and two pops make room: both must go
// on, though only the first pop ended a full queue.
TEST(EventQueue, EveryWaitingProducerGetsTheRoomMade) {
  Queue queue;
  for (int i = 0; i < 512; ++i) queue.push({0, i});
  std::thread first([&] { queue.push({1, 0}); });
  std::thread second([&] { queue.push({2, 0}); });
  waitUntilProducersWait(queue, 2);
  queue.pop();
  queue.pop();
  first.join();
  second.join();
  EXPECT_EQ(queue.waitingProducers(), 0u);
}

TEST(EventQueue, CloseReleasesWaitingProducersAndDropsLaterPushes) {
  Queue queue;
  for (int i = 0; i < 512; ++i) queue.push({0, i});
  // Starts as true, so that false can only come from the push. The join below makes the plain bool
  // readable here.
  bool stored = true;
  std::thread producer([&] { stored = queue.push({0, 512}); });
  waitUntilProducersWait(queue, 1);
  queue.close();
  producer.join();
  EXPECT_FALSE(stored);
  EXPECT_EQ(queue.pop().sequence, 0);
  // The pop made room, yet the closed queue still refuses the event, while those already queued
  // can be taken.
  EXPECT_FALSE(queue.push({0, 513}));
  for (int i = 1; i < 512; ++i) EXPECT_EQ(queue.pop().sequence, i);
}

TEST(EventQueue, FourProducersKeepTheirOwnOrder) {
  constexpr int producers = 4;
  constexpr int per_producer = 20000;
  Queue queue;
  std::vector<std::thread> threads;
  for (int p = 0; p < producers; ++p) {
    threads.emplace_back([&queue, p] {
      // 80,000 events pass through 512 slots, so producers and consumer keep meeting at the
      // limits.
      for (int i = 0; i < per_producer; ++i) queue.push({p, i});
    });
  }
  // The sequence expected next from each producer. Events of different producers may mix freely;
  // those of one may not overtake each other.
  std::vector<int> next(producers, 0);
  for (int i = 0; i < producers * per_producer; ++i) {
    const Numbered event = queue.pop();
    ASSERT_EQ(event.sequence, next[event.producer]++) << "producer " << event.producer;
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(next, std::vector<int>(producers, per_producer));
}

}  // namespace
}  // namespace nimbrel::tui
