/*
 * Checks how a section behaves when its lock is free, released in time, held too long, impossible
 * to open or already held by an outer section. A peer plays the rival holder, the body reports
 * when it started and whether it ran locked, and the captured log shows whether an unlocked run
 * was announced. Times are taken from the steady clock, as the lock's own deadline is, so the two
 * can be compared directly.
 */
#include "base/CrossProcessFileLock.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/AppError.h"
#include "base/testing/LogCapture.h"
#include "base/testing/PeerFileLock.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::othersCanLock;
using testing::PeerFileLock;
using Clock = std::chrono::steady_clock;

// Listing the folder opens a descriptor of its own, which is counted in every call alike, so only
// the difference between two calls means anything.
std::size_t openDescriptors() {
  return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}));
}

struct CrossProcessFileLockTest : ::testing::Test {
  std::filesystem::path lockFile() const { return folder.path() / "index.json.lock"; }

  // The body's start, how long after the call, and whether it ran locked.
  struct Section {
    Clock::time_point started;
    Clock::duration waited;
    bool locked;
  };
  Section lockedSection(double timeout) const {
    const auto called = Clock::now();
    // Taking a bool is what makes `withLock` pass on whether it got the lock. The wait is measured
    // from before the call, so it includes opening the file.
    return CrossProcessFileLock{lockFile(), timeout}.withLock([called](bool locked) {
      const auto started = Clock::now();
      return Section{started, started - called, locked};
    });
  }

  testing::LogCapture log;
  testing::TemporaryFolder folder;
};

TEST_F(CrossProcessFileLockTest, AFreeLockIsTakenAtOnceAndLeavesAnEmptyFileAndNoDescriptor) {
  const std::size_t before = openDescriptors();
  // Starts as the opposite of what is expected, so that a body that never ran would fail the test.
  bool others_could_lock = true;
  CrossProcessFileLock{lockFile(), 1.0}.withLock([&] { others_could_lock = othersCanLock(lockFile()); });
  EXPECT_FALSE(others_could_lock);
  EXPECT_EQ(openDescriptors(), before);
  EXPECT_EQ(std::filesystem::file_size(lockFile()), 0u);
  struct stat status{};
  ASSERT_EQ(::stat(lockFile().c_str(), &status), 0);
  // The mask can only be read by setting it: the inner call sets 0 and returns the old mask, and
  // the outer call puts that back. A mask of 022 leaves 0644 as it is, and 077 makes it 0600.
  EXPECT_EQ(status.st_mode & 0777, 0644u & ~static_cast<unsigned>(::umask(::umask(0))));
  EXPECT_TRUE(othersCanLock(lockFile()));
  EXPECT_THAT(log.lines(), IsEmpty());
}

TEST_F(CrossProcessFileLockTest, ALockReleasedWithinTheTimeoutIsTakenRightAfter) {
  PeerFileLock peer(lockFile());
  Clock::time_point released;
  std::thread releaser([&] {
    std::this_thread::sleep_for(300ms);
    released = peer.release();
  });
  const Section section = lockedSection(1.0);
  // The other thread writes `released`, so it must have ended before the time is read.
  releaser.join();
  EXPECT_TRUE(section.locked);
  EXPECT_GE(section.started, released);
  // Far below the 1 s timeout, with room for a busy machine's scheduling.
  EXPECT_LT(section.started - released, 200ms);
  EXPECT_THAT(log.lines(), IsEmpty());
}

TEST_F(CrossProcessFileLockTest, ALockHeldPastTheTimeoutLetsTheBodyRunUnlockedAfterIt) {
  const PeerFileLock peer(lockFile());
  const Section section = lockedSection(1.0);
  EXPECT_FALSE(section.locked);
  // The deadline is set after `called` is taken, and polling gives up only once it is reached, so
  // the wait cannot come out shorter than the timeout.
  EXPECT_GE(section.waited, 1s);
  // Not a second timeout's worth longer; a loaded machine can stretch the
  // last poll's sleep well past its 5 ms.
  EXPECT_LT(section.waited, 1500ms);
  EXPECT_FALSE(othersCanLock(lockFile())) << "the peer's lock is untouched";
  EXPECT_THAT(log.lines(), ElementsAre("error (CrossProcessFileLock): could not lock index.json.lock within 1.000000s; "
                                       "writing unlocked"));
}

TEST_F(CrossProcessFileLockTest, NoTimeoutMeansOneAttemptAndNoSleep) {
  const PeerFileLock peer(lockFile());
  // Either way the deadline is no longer ahead when the first attempt fails, so the loop ends
  // before its sleep.
  for (const double timeout : {0.0, -1.0}) {
    SCOPED_TRACE(timeout);
    // A sleep would make every try last a poll's 5 ms; a busy machine can
    // stretch some tries that never slept, not all of them.
    Clock::duration shortest = Clock::duration::max();
    for (int attempt = 0; attempt < 5; ++attempt) {
      // A new capture for each attempt shows that every one of them logs exactly one line.
      const testing::LogCapture attempt_log;
      const Section section = lockedSection(timeout);
      EXPECT_FALSE(section.locked);
      shortest = std::min(shortest, section.waited);
      EXPECT_THAT(attempt_log.lines(), ElementsAre(::testing::EndsWith("; writing unlocked")));
    }
    EXPECT_LT(shortest, 5ms);
  }
}

TEST_F(CrossProcessFileLockTest, TheLockFilesFolderIsMadeWithItsParents) {
  const std::filesystem::path nested = folder.path() / "a" / "b" / "index.json.lock";
  bool others_could_lock = true;
  CrossProcessFileLock{nested, 1.0}.withLock([&] { others_could_lock = othersCanLock(nested); });
  EXPECT_FALSE(others_could_lock);
  struct stat status{};
  ASSERT_EQ(::stat(nested.parent_path().c_str(), &status), 0);
  // This is the mode of "b", the folder that holds the lock file directly.
  EXPECT_EQ(status.st_mode & 0777, 0700u);
}

TEST_F(CrossProcessFileLockTest, AnUnopenableLockFileRunsTheBodyOnceWithoutWaiting) {
  testing::writeFile(folder.path() / "file", "");
  int runs = 0;
  const auto called = Clock::now();
  // A regular file stands where the lock's folder would be, so the lock file cannot be opened and
  // the polling loop is never entered. The full timeout of 1 s must not be spent.
  CrossProcessFileLock{folder.path() / "file" / "index.json.lock", 1.0}.withLock([&] { ++runs; });
  EXPECT_LT(Clock::now() - called, 100ms);
  EXPECT_EQ(runs, 1);
  EXPECT_THAT(log.lines(), ElementsAre("error (CrossProcessFileLock): could not lock index.json.lock within 1.000000s; "
                                       "writing unlocked"));
}

TEST_F(CrossProcessFileLockTest, TheBodysOutcomePassesThroughAndTheLockIsFreeAfter) {
  const CrossProcessFileLock lock{lockFile(), 1.0};
  EXPECT_EQ(lock.withLock([] { return std::string("value"); }), "value");
  // An error returned as a value is an ordinary result to `withLock`, which hands it on unchanged;
  // the exception further down leaves by unwinding instead.
  const Expected<int> failed = lock.withLock([]() -> Expected<int> { return std::unexpected(AppError{"Store", 4, "full", nullptr}); });
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().domain, "Store");
  EXPECT_EQ(failed.error().code, 4);
  try {
    lock.withLock([]() -> int { throw std::runtime_error("body failed"); });
    ADD_FAILURE() << "the failure was swallowed";
  } catch (const std::runtime_error& failure) {
    EXPECT_STREQ(failure.what(), "body failed");
  }
  // A timeout of 0 allows a single attempt, so this fails if any of the three sections above, the
  // throwing one included, left the lock held.
  EXPECT_TRUE(lockedSection(0).locked);
  EXPECT_THAT(log.lines(), IsEmpty());
}

TEST_F(CrossProcessFileLockTest, ANestedWithLockOnTheSameFileWaitsForItselfThenRunsUnlocked) {
  // The inner section has to wait out this timeout in full, so it is kept short. Each section
  // opens the file anew, and the outer one's lock belongs to a different open file description.
  const CrossProcessFileLock lock{lockFile(), 0.2};
  bool inner_locked = true;
  Clock::duration inner_waited{};
  lock.withLock([&] {
    const auto called = Clock::now();
    lock.withLock([&](bool locked) {
      inner_locked = locked;
      inner_waited = Clock::now() - called;
    });
  });
  EXPECT_FALSE(inner_locked);
  EXPECT_GE(inner_waited, 200ms);
  // There is one line, from the inner section: the outer one had its lock and logs nothing.
  EXPECT_THAT(log.lines(), ElementsAre("error (CrossProcessFileLock): could not lock index.json.lock within 0.200000s; "
                                       "writing unlocked"));
}

}  // namespace
}  // namespace vorlix
