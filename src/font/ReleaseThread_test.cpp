/*
 * Runs real release threads and records the name of the thread on which each object was released.
 * Where timing matters, a Hold object blocks the release thread inside a release, so the test can
 * fill the mailbox or set drain while nothing is taken out. Each test destroys its thread before
 * the final checks, and the join also keeps the local objects alive for as long as the thread uses
 * them.
 */
#include "font/ReleaseThread.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <vector>

namespace nimbrel::font {
namespace {

// Records which thread released each object.
struct Released {
  // Both the release thread and the test's own thread may add names.
  std::mutex mutex;
  std::vector<std::string> threads;
};

std::string threadName() {
  // Zeroed, so the result is an empty string if no name is written.
  char name[16] = {};
  pthread_getname_np(pthread_self(), name, sizeof(name));
  return name;
}

void record(void* object) noexcept {
  auto& released = *static_cast<Released*>(object);
  const std::lock_guard lock(released.mutex);
  released.threads.push_back(threadName());
}

// Keeps the release thread inside its release until `go` is set.
struct Hold {
  // Each promise can be fulfilled once, so a Hold serves a single release.
  std::promise<void> entered;
  std::promise<void> go;
};

void hold(void* object) noexcept {
  auto& held = *static_cast<Hold*>(object);
  // Tells the test that the batch has left the mailbox and its slot is free again.
  held.entered.set_value();
  held.go.get_future().wait();
}

ReleaseBatch batchOf(std::initializer_list<ReleaseObject> objects) {
  const std::span<ReleaseObject> array = heapAllocator().allocArray<ReleaseObject>(objects.size()).value();
  std::ranges::copy(objects, array.begin());
  // The batch carries the allocator its array came from, because dispose frees the array through
  // it.
  return {array.data(), std::uint32_t(array.size()), &heapAllocator()};
}

std::size_t count(Released& released, std::string_view thread) {
  const std::lock_guard lock(released.mutex);
  return std::size_t(std::ranges::count(released.threads, thread));
}

TEST(ReleaseThread, ReleasesEveryBatchOnItsOwnThreadOnceEvenWhenStoppedAtOnce) {
  for (int round = 0; round < 20; ++round) {
    Released released;
    ReleaseThread* thread = ReleaseThread::create(heapAllocator()).value();
    for (int i = 0; i < 3; ++i) thread->handOver(batchOf({{record, &released}, {record, &released}}));
    ReleaseThread::destroy(thread);
    // Whatever the thread had not taken out, teardown released after the join.
    EXPECT_EQ(released.threads.size(), 6u);
    // How many each thread released depends on timing, so only the sum is fixed: 3 batches of 2.
    EXPECT_EQ(count(released, "cf_release") + count(released, threadName()), 6u);
  }
  Released released;
  ReleaseThread* thread = ReleaseThread::create(heapAllocator()).value();
  Hold held;
  thread->handOver(batchOf({{hold, &held}}));
  held.entered.get_future().wait();
  // Queued while the thread is held, so the receive loop finds it right after the hold, before the
  // stop is looked at. That is why the name is certain here.
  thread->handOver(batchOf({{record, &released}}));
  held.go.set_value();
  ReleaseThread::destroy(thread);
  EXPECT_EQ(released.threads, std::vector<std::string>{"cf_release"});
}

TEST(ReleaseThread, AMailboxThatStaysFullMakesTheHandOverReleaseInPlaceAfterItsWait) {
  Released released;
  ReleaseThread* thread = ReleaseThread::create(heapAllocator()).value();
  Hold held;
  thread->handOver(batchOf({{hold, &held}}));
  held.entered.get_future().wait();
  // The held batch is already out, so these 64 fill the mailbox exactly.
  for (std::uint32_t i = 0; i < ReleaseThread::mailbox_slots; ++i) thread->handOver(batchOf({{record, &released}}));
  EXPECT_EQ(released.threads.size(), 0u);
  const auto start = std::chrono::steady_clock::now();
  thread->handOver(batchOf({{record, &released}, {record, &released}}));
  EXPECT_GE(std::chrono::steady_clock::now() - start, ReleaseThread::full_mailbox_wait);
  // Both names are this thread's: the hand-over gave up waiting and released its batch itself.
  EXPECT_EQ(released.threads, std::vector<std::string>(2, threadName()));
  held.go.set_value();
  ReleaseThread::destroy(thread);
  // The 64 queued objects and the 2 released in place.
  EXPECT_EQ(count(released, "cf_release") + count(released, threadName()), 66u);
}

TEST(ReleaseThread, DrainingDropsBatchesWithoutReleasingThem) {
  Released released;
  ReleaseThread* thread = ReleaseThread::create(heapAllocator()).value();
  Hold held;
  thread->handOver(batchOf({{hold, &held}}));
  held.entered.get_future().wait();
  // Set before the batches are queued and while the thread is held, so the receive loop sees it
  // when it reaches them.
  thread->drain = true;
  for (int i = 0; i < 3; ++i) thread->handOver(batchOf({{record, &released}}));
  held.go.set_value();
  ReleaseThread::destroy(thread);
  EXPECT_EQ(released.threads.size(), 0u);
}

}  // namespace
}  // namespace nimbrel::font
