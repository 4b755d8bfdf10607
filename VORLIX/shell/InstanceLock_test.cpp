/*
 * Claims lock files in temporary folders and checks who can take them afterwards, asking both
 * InstanceLock::claim and the flock command in another process. A claim that must end in mid-test
 * sits in an optional, whose reset closes the file and so frees the lock.
 */
#include "shell/InstanceLock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "base/testing/StartedProcess.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

using testing::StartedProcess;
using testing::TemporaryFolder;

// flock(1), another process: 0 when it could take the lock at once.
int lockedByAnother(const std::filesystem::path& file) {
  return std::system(("flock -n '" + file.string() + "' true").c_str());
}

TEST(InstanceLock, OneClaimHoldsTheLockForItsLifeAndNamesItsProcess) {
  const TemporaryFolder folder;
  // The "data" folder does not exist yet; claim has to make it.
  const std::filesystem::path file = folder.path() / "data" / "instance.lock";
  std::optional<std::expected<InstanceLock, InstanceTaken>> first(InstanceLock::claim(file));
  ASSERT_TRUE(first->has_value());
  EXPECT_EQ(testing::readFile(file), std::to_string(::getpid()) + "\n");
  EXPECT_NE(lockedByAnother(file), 0);

  // Any other claim finds it taken, also within the one process.
  const std::expected<InstanceLock, InstanceTaken> second = InstanceLock::claim(file);
  ASSERT_FALSE(second.has_value());
  EXPECT_EQ(second.error().holder, ::getpid());

  first.reset();
  EXPECT_EQ(lockedByAnother(file), 0);
  EXPECT_TRUE(InstanceLock::claim(file).has_value());
}

TEST(InstanceLock, AChildStartedMeanwhileDoesNotKeepTheLock) {
  const TemporaryFolder folder;
  const std::filesystem::path file = folder.path() / "instance.lock";
  std::optional<std::expected<InstanceLock, InstanceTaken>> held(InstanceLock::claim(file));
  ASSERT_TRUE(held->has_value());
  // Started while the lock is held: a descriptor that survived exec would keep the file locked
  // after the reset below.
  StartedProcess child("sleep 30");
  ASSERT_GT(child.pid(), 0);
  held.reset();
  EXPECT_TRUE(InstanceLock::claim(file).has_value());
}

TEST(InstanceLock, AHolderThatHasNotWrittenItsIdYetIsUnnamed) {
  const TemporaryFolder folder;
  const std::filesystem::path file = folder.path() / "instance.lock";
  for (const char* written : {"", "12", "x\n", "-3\n"}) {
    testing::writeFile(file, written);
    // The flock command does not touch the content, so the claim reads just the bytes written
    // above.
    StartedProcess holder("exec flock '" + file.string() + "' sleep 30");
    // Without this wait the claim could win the race. The holder waits for the lock, so a probe
    // that takes it for a moment only delays it.
    ASSERT_TRUE(testing::waitFor([&] { return lockedByAnother(file) != 0; }));
    const std::expected<InstanceLock, InstanceTaken> claim = InstanceLock::claim(file);
    ASSERT_FALSE(claim.has_value()) << written;
    EXPECT_EQ(claim.error().holder, std::nullopt) << written;
  }
}

TEST(InstanceLock, AnUnusableFolderNeverKeepsTheApplicationFromStarting) {
  const TemporaryFolder folder;
  // A plain file stands where the folder should be, so the lock file cannot be opened, yet the
  // claim must succeed.
  testing::writeFile(folder.path() / "file", "");
  EXPECT_TRUE(InstanceLock::claim(folder.path() / "file" / "instance.lock").has_value());
}

}  // namespace
}  // namespace vorlix
