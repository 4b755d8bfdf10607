/*
 * Checks that nested sections share one hold of the file lock and that the depth counter follows
 * them, also when a section throws. othersCanLock asks from outside whether the lock is free.
 */
#include "base/ReentrantFileLock.h"

#include <stdexcept>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/testing/LogCapture.h"
#include "base/testing/PeerFileLock.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::othersCanLock;

struct ReentrantFileLockTest : ::testing::Test {
  std::filesystem::path lockFile() const { return folder.path() / "kanban.json.lock"; }

  testing::LogCapture log;
  testing::TemporaryFolder folder;
  // Declared after folder, because its initialiser calls lockFile(), which reads the folder's
  // path.
  ReentrantFileLock lock{CrossProcessFileLock{lockFile(), 1.0}};
};

TEST_F(ReentrantFileLockTest, NestedSectionsRunAtOnceUnderTheOuterLock) {
  std::vector<std::int64_t> depths;
  // Starts as true so that the expectation below fails if the inner section does not run.
  bool inner_others_could_lock = true;
  lock.withFileLock([&] {
    depths.push_back(lock.fileLockDepth());
    lock.withFileLock([&] {
      depths.push_back(lock.fileLockDepth());
      inner_others_could_lock = othersCanLock(lockFile());
    });
    depths.push_back(lock.fileLockDepth());
  });
  depths.push_back(lock.fileLockDepth());
  EXPECT_THAT(depths, ElementsAre(1, 2, 1, 0));
  EXPECT_FALSE(inner_others_could_lock);
  EXPECT_TRUE(othersCanLock(lockFile()));
  EXPECT_THAT(log.lines(), IsEmpty());
}

TEST_F(ReentrantFileLockTest, AFailingSectionCountsItselfOutAndFreesTheLock) {
  EXPECT_THROW(lock.withFileLock([&] { lock.withFileLock([]() -> int { throw std::runtime_error("inner"); }); }),
               std::runtime_error);
  EXPECT_EQ(lock.fileLockDepth(), 0);
  EXPECT_TRUE(othersCanLock(lockFile()));
  // A depth left at 1 by the throw would make this 2, and the section would run without taking the
  // file lock.
  EXPECT_EQ(lock.withFileLock([&] { return lock.fileLockDepth(); }), 1);
}

}  // namespace
}  // namespace vorlix
