#include "font/GridLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <shared_mutex>
#include <thread>

namespace nimbrel::font {
namespace {

// With a reader in, a writer that comes waits; a reader that comes after
// it must wait too, or steady readers would keep the writer out for ever.
TEST(GridLock, AWaitingWriterHoldsOffNewReaders) {
  GridLock lock;
  std::atomic<bool> wrote = false;
  std::shared_lock first(lock);
  std::thread writer([&] {
    std::unique_lock writing(lock);
    wrote = true;
  });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  bool held_off = false;
  while (!held_off && std::chrono::steady_clock::now() < deadline) {
    if (lock.try_lock_shared()) {
      lock.unlock_shared();
      std::this_thread::yield();
    } else {
      held_off = true;
    }
  }
  EXPECT_TRUE(held_off);
  EXPECT_FALSE(wrote);
  first.unlock();
  writer.join();
  EXPECT_TRUE(wrote);
  EXPECT_TRUE(lock.try_lock_shared());
  lock.unlock_shared();
}

}  // namespace
}  // namespace nimbrel::font
