/*
 * These tests drive real queues from one or more threads and look at what their jobs leave behind.
 * Plain variables written by jobs are read by the test only after a sync, whose lock hand-over
 * makes the writes visible. Sleeping jobs hold the worker back, so that a sync or destructor
 * returning too early would show. The self-sync case ends its process and therefore runs as a
 * death test.
 */
#include "base/SerialQueue.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vorlix {
namespace {

using namespace std::chrono_literals;

std::string currentThreadName() {
  // 15 bytes of name and the terminating zero.
  char name[16] = {};
  ::pthread_getname_np(::pthread_self(), name, sizeof name);
  return name;
}

TEST(SerialQueue, ItsThreadIsNamedAfterTheLabelsLastPartWithinLinuxsLimit) {
  struct Case {
    const char* label;
    const char* thread;
  };
  const Case cases[] = {
      {"com.densworthy.vorlix.pane-output-tap", "pane-output-tap"},
      {"plain", "plain"},
      {"com.densworthy.vorlix.a-rather-long-store-name", "a-rather-long-s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    SerialQueue queue(c.label);
    EXPECT_EQ(queue.label(), c.label);
    std::string seen;
    // The worker names itself before it takes its first job, so even this first one sees the final
    // name.
    queue.sync([&seen] { seen = currentThreadName(); });
    EXPECT_EQ(seen, c.thread);
  }
}

// Jobs from several threads at once: one worker runs them, each thread's in
// its order, and a thread's sync returns only after its earlier jobs ran.
TEST(SerialQueue, JobsOfEachProducerRunInOrderOnOneThreadAndSyncWaitsForThem) {
  constexpr int producers = 4, jobsEach = 2000;
  SerialQueue queue("com.densworthy.vorlix.test-order");
  // Only jobs on the worker touch ran, worker and oneThread while the producers run, so they need
  // no lock; a second worker would make them race.
  std::vector<std::vector<int>> ran(producers);
  std::optional<std::thread::id> worker;
  bool oneThread = true;
  std::atomic<int> barrierFailures = 0;
  std::vector<std::thread> threads;
  for (int p = 0; p < producers; ++p) {
    threads.emplace_back([&, p] {
      for (int i = 0; i < jobsEach; ++i) {
        queue.async([&, p, i] {
          if (!worker) worker = std::this_thread::get_id();
          oneThread = oneThread && worker == std::this_thread::get_id();
          ran[p].push_back(i);
        });
        // True at i = 249, 499 and so on up to 1999: eight barriers for each producer.
        if (i % 250 == 249) {
          // Read on the worker: the jobs before the barrier have run.
          queue.sync([&, p, i] {
            // At i = 249 the producer has queued jobs 0 to 249, so its list must hold 250 numbers,
            // whatever the other producers have added to theirs.
            if (ran[p].size() != std::size_t(i) + 1) ++barrierFailures;
          });
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  // After the joins no one queues any more, so this last barrier covers all 8000 jobs.
  queue.sync();
  EXPECT_TRUE(oneThread);
  EXPECT_NE(worker, std::this_thread::get_id());
  EXPECT_EQ(barrierFailures, 0);
  for (int p = 0; p < producers; ++p) {
    std::vector<int> expected(jobsEach);
    for (int i = 0; i < jobsEach; ++i) expected[std::size_t(i)] = i;
    EXPECT_EQ(ran[p], expected) << "producer " << p;
  }
}

TEST(SerialQueue, SyncReturnsOnlyAfterTheSlowJobsBeforeItFinished) {
  SerialQueue queue("test-barrier");
  std::atomic<int> finished = 0;
  for (int i = 0; i < 3; ++i) {
    queue.async([&finished] {
      std::this_thread::sleep_for(20ms);
      ++finished;
    });
  }
  queue.sync();
  EXPECT_EQ(finished, 3);
}

TEST(SerialQueue, GoingItRunsTheJobsStillQueuedAndReleasesTheirCaptures) {
  std::atomic<int> ran = 0;
  auto captured = std::make_shared<int>(0);
  const std::weak_ptr<int> watch = captured;
  {
    SerialQueue queue("test-ending");
    queue.async([] { std::this_thread::sleep_for(20ms); });
    for (int i = 0; i < 100; ++i) queue.async([&ran, captured] { ++ran; });
    // From here only the copies inside the jobs keep the int alive, so the weak pointer expires
    // once the last of them is destroyed.
    captured.reset();
  }
  EXPECT_EQ(ran, 100);
  EXPECT_TRUE(watch.expired());
}

TEST(SerialQueueDeathTest, SyncFromItsOwnJobAborts) {
  EXPECT_DEATH(
      {
        SerialQueue queue("test-self");
        queue.sync([&queue] { queue.sync(); });
      },
      "sync from its own job");
}

}  // namespace
}  // namespace vorlix
