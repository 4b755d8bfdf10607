/*
 * Checks that the shared store skips each capture with its reason but logs only once.
 */
#include "agent/snapshots/AgentSnapshotStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/testing/LogCapture.h"

namespace vorlix {
namespace {

TEST(AgentSnapshotStore, TheStandInCapturesNothingAndSaysSoOnce) {
  testing::LogCapture captured;
  AgentSnapshotStore& store = AgentSnapshotStore::shared();
  for (const char* path : {"/nonexistent/a", "/nonexistent/b"}) {
    const AgentSnapshotStore::CaptureOutcome outcome = store.capture(path, "", "dry_run_apply");
    ASSERT_TRUE(std::holds_alternative<AgentSnapshotStore::Skipped>(outcome));
    EXPECT_EQ(std::get<AgentSnapshotStore::Skipped>(outcome).reason, "undo snapshots are not available yet");
  }
  // The flag lives as long as the process, so this holds only if no earlier test in the same
  // process has captured through the shared store.
  EXPECT_THAT(captured.lines(),
              ::testing::ElementsAre("notice (AgentSnapshotStore): undo snapshots are not available yet"));
}

}  // namespace
}  // namespace vorlix
