/*
 * Runs the tracker over a defaults store in a temporary folder and checks both the list in memory
 * and what is stored under its key. Loading is covered for stored JSON, a native array,
 * undecodable bytes and no value at all. The environment points XDG_DATA_HOME into the same
 * folder, so backups can be counted there.
 */
#include "terminal/palette/RecentCommandTracker.h"

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "base/testing/LogCapture.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// Lets a test put exact bytes under the key, whether or not they are valid JSON.
DefaultsValue::Data dataOf(std::string_view text) { return DefaultsValue::Data(text.begin(), text.end()); }

// Recorded in this order, the highest number ends up newest; stored directly as a list, cmd 0 is
// the newest.
std::vector<std::string> numbered(int count) {
  std::vector<std::string> commands;
  for (int i = 0; i < count; ++i) commands.push_back("cmd " + std::to_string(i));
  return commands;
}

struct RecentCommandTrackerTest : ::testing::Test {
  nlohmann::json storedJson() const {
    const auto bytes = defaults.dataValue(RecentCommandTracker::defaultsKey);
    // A missing value comes back as JSON null, which equals none of the lists the tests expect.
    return bytes ? nlohmann::json::parse(bytes->begin(), bytes->end()) : nlohmann::json();
  }
  std::size_t backupCount() const {
    const auto path = folder.path() / "data" / "vorlix" / "backups";
    // Iterating a folder that does not exist would throw, so that case is answered first.
    if (!std::filesystem::exists(path)) return 0;
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(path), {}));
  }

  // Must stay above `defaults` and `environment`: members are initialized in declaration order and
  // both use this folder's path.
  testing::TemporaryFolder folder;
  testing::ManualMainQueue queue;
  Defaults defaults{folder.path() / "config", queue};
  Environment environment{.variables = {{"HOME", "/home/u"}, {"XDG_DATA_HOME", (folder.path() / "data").string()}},
                          .user = ::getuid(),
                          .accountHome = [](uid_t) { return std::optional<std::string>(); },
                          .temporaryRoot = folder.path() / "tmp"};
  testing::LogCapture log;
};

TEST_F(RecentCommandTrackerTest, RecordingTrimsMovesToTheFrontAndSavesJsonNewestFirst) {
  RecentCommandTracker tracker(defaults, environment);
  tracker.record("  make test\n");
  tracker.record("ls");
  tracker.record("git status");
  // Equal to the first recording once that was trimmed, so it moves to the front instead of
  // appearing twice.
  tracker.record("make test");
  EXPECT_THAT(tracker.recent.get(), ElementsAre("make test", "git status", "ls"));
  EXPECT_EQ(storedJson(), nlohmann::json({"make test", "git status", "ls"}));
}

TEST_F(RecentCommandTrackerTest, BlankTextChangesAndWritesNothing) {
  RecentCommandTracker tracker(defaults, environment);
  tracker.record("ls");
  // Replaces the stored list without the tracker knowing; a save by a blank recording would
  // overwrite the marker.
  defaults.set(RecentCommandTracker::defaultsKey, dataOf("marker"));
  for (const char* blank : {"", "   ", "\n\t "}) tracker.record(blank);
  EXPECT_THAT(tracker.recent.get(), ElementsAre("ls"));
  EXPECT_EQ(*defaults.dataValue(RecentCommandTracker::defaultsKey), dataOf("marker"));
}

TEST_F(RecentCommandTrackerTest, TheFiftyFirstDropsTheOldest) {
  RecentCommandTracker tracker(defaults, environment);
  for (const std::string& command : numbered(51)) tracker.record(command);
  ASSERT_THAT(tracker.recent.get(), SizeIs(50));
  // The commands run from cmd 0 to cmd 50, and the last insertion pushes cmd 0 off the end.
  EXPECT_EQ(tracker.recent.get().front(), "cmd 50");
  EXPECT_EQ(tracker.recent.get().back(), "cmd 1");
}

TEST_F(RecentCommandTrackerTest, ALongerStoredListLoadsWholeUntilTheNextRecording) {
  defaults.set(RecentCommandTracker::defaultsKey, dataOf(nlohmann::json(numbered(60)).dump()));
  RecentCommandTracker tracker(defaults, environment);
  EXPECT_THAT(tracker.recent.get(), SizeIs(60));
  // Makes 61 entries and cuts them to 50: the new one and cmd 0 to cmd 48.
  tracker.record("new");
  EXPECT_THAT(tracker.recent.get(), SizeIs(50));
  EXPECT_THAT(storedJson(), SizeIs(50));
}

TEST_F(RecentCommandTrackerTest, ANativeListIsAdoptedAndRewrittenAsJson) {
  defaults.set(RecentCommandTracker::defaultsKey, DefaultsValue::Array{"b", "a", "b"});
  RecentCommandTracker tracker(defaults, environment);
  // The second b stays, because loading does not remove duplicates.
  EXPECT_THAT(tracker.recent.get(), ElementsAre("b", "a", "b"));
  EXPECT_EQ(storedJson(), nlohmann::json({"b", "a", "b"}));
}

TEST_F(RecentCommandTrackerTest, UndecodableBytesAreBackedUpAndKeptUntilTheNextSave) {
  defaults.set(RecentCommandTracker::defaultsKey, dataOf("{not json"));
  RecentCommandTracker tracker(defaults, environment);
  EXPECT_THAT(tracker.recent.get(), IsEmpty());
  EXPECT_EQ(backupCount(), 1U);
  // A failed load does not save, so the original bytes stay under the key until the recording
  // below.
  EXPECT_EQ(*defaults.dataValue(RecentCommandTracker::defaultsKey), dataOf("{not json"));
  tracker.record("ls");
  EXPECT_EQ(storedJson(), nlohmann::json({"ls"}));
}

TEST_F(RecentCommandTrackerTest, NothingStoredStartsEmptyWithoutBackup) {
  RecentCommandTracker tracker(defaults, environment);
  EXPECT_THAT(tracker.recent.get(), IsEmpty());
  EXPECT_EQ(backupCount(), 0U);
}

}  // namespace
}  // namespace vorlix
