/*
 * Checks that OwnedMutex works as an ordinary mutex and that its record of the holding thread is
 * right. The abort on a repeated lock ends the process, so that test runs it in a child and
 * inspects how the child ended and what it logged. HeldByCaller is tested both for that abort and
 * on its own.
 */
#include "platform/OwnedMutex.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "platform/log/LogDestinations.h"
#include "support/ChildRun.h"

namespace nimbrel::platform {
namespace {

TEST(OwnedMutex, LocksAsAMutexForItsOwnUsersAndThoseOfAPlainOne) {
  OwnedMutex mutex;
  { const std::lock_guard lock(mutex); }
  std::mutex& plain = mutex;
  { const std::lock_guard lock(plain); }
  EXPECT_TRUE(mutex.try_lock());
  // Tried from another thread, because on this one a debug build would abort at the check.
  std::thread([&] { EXPECT_FALSE(mutex.try_lock()); }).join();
  mutex.unlock();
}

TEST(OwnedMutex, TakingItAgainOnTheThreadThatHoldsItStopsADebugBuild) {
#ifdef NDEBUG
  GTEST_SKIP() << "checked in debug builds";
#else
  // Held through this type, or through a plain reference by a caller that
  // marked it so.
  for (const bool plain_holder : {false, true}) {
    const nimbrel::testing::ChildEnd end = nimbrel::testing::runInChild([plain_holder] {
      setLogDestinations({.stderr_ = true, .journal = false});
      OwnedMutex mutex;
      // All three holders are declared before the branch, so the lock taken inside it is still
      // held at `again`.
      std::unique_lock<std::mutex> plain(mutex, std::defer_lock);
      std::optional<std::lock_guard<OwnedMutex>> owned;
      std::optional<OwnedMutex::HeldByCaller> marked;
      if (plain_holder) {
        // std::mutex::lock is not virtual, so locking through the plain type records no thread;
        // the marker on the next line does that.
        plain.lock();
        marked.emplace(mutex);
      } else {
        owned.emplace(mutex);
      }
      const std::lock_guard again(mutex);
    });
    EXPECT_TRUE(end.aborted()) << plain_holder;
    EXPECT_THAT(end.error_output, ::testing::HasSubstr("lock taken again on the thread that holds it"));
  }
#endif
}

TEST(OwnedMutex, CodeRunUnderAPlainLockCountsAsItsHolder) {
  OwnedMutex mutex;
  std::mutex& plain = mutex;
  const std::lock_guard lock(plain);
  EXPECT_FALSE(mutex.heldHere()) << "a plain lock records no thread";
  {
    const OwnedMutex::HeldByCaller held(mutex);
    EXPECT_TRUE(mutex.heldHere());
    // Starts as true, so the expectation can pass only if the other thread wrote false.
    bool elsewhere = true;
    std::thread([&] { elsewhere = mutex.heldHere(); }).join();
    EXPECT_FALSE(elsewhere);
  }
  // The plain lock is still held here; only the marker's record is gone.
  EXPECT_FALSE(mutex.heldHere());
}

}  // namespace
}  // namespace nimbrel::platform
