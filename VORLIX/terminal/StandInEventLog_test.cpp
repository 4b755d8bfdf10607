#include "terminal/StandInEventLog.h"

#include <condition_variable>
#include <mutex>

#include <gtest/gtest.h>

#include "base/testing/LogCapture.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

struct StandInEventLogTest : ::testing::Test {
  testing::ManualMainQueue queue;
  testing::TemporaryFolder folder;
  // Built from the two members above, so it has to be declared after them.
  Defaults defaults{folder.path(), queue};
};

TEST_F(StandInEventLogTest, AtMost4096RecordsWaitForTheSinkAndTheRestAreDropped) {
  std::mutex lock;
  std::condition_variable opened;
  bool open = false;
  std::size_t written = 0;
  // The sink blocks until the test sets the flag, so records pile up to the limit whatever the
  // timing of the threads.
  StandInEventLog log(defaults, [&](TerminalEventRecord) {
    std::unique_lock hold(lock);
    opened.wait(hold, [&] { return open; });
    ++written;
  });
  for (std::size_t i = 0; i < StandInEventLog::maximumPending + 3; ++i) log.record("metadata.changed", {}, std::nullopt);
  EXPECT_EQ(log.droppedCount(), 3u);
  {
    // Changing the flag under the mutex keeps a sink that is between its check and its wait from
    // missing the notification.
    const std::lock_guard hold(lock);
    open = true;
  }
  opened.notify_all();
  log.drain();
  EXPECT_EQ(written, StandInEventLog::maximumPending);
  // Room again once the sink has caught up.
  log.record("flag.raised", {}, std::nullopt);
  log.drain();
  EXPECT_EQ(written, StandInEventLog::maximumPending + 1);
  EXPECT_EQ(log.droppedCount(), 3u);
}

TEST_F(StandInEventLogTest, WithoutASinkItSaysOnceThatRecordsGoNowhere) {
  testing::LogCapture capture;
  StandInEventLog log(defaults);
  log.record("metadata.changed", {}, std::nullopt);
  log.record("metadata.changed", {}, std::nullopt);
  EXPECT_EQ(capture.lines(), std::vector<std::string>{"notice (TerminalEventLog): terminal event log not available yet"});
}

TEST_F(StandInEventLogTest, EventsGoToOneFilePerLaunchInTheDataFolder) {
  const Environment environment{.variables = {{"XDG_DATA_HOME", folder.path().string()}}};
  const std::filesystem::path path = TerminalEventLog::eventsFilePath(environment);
  EXPECT_EQ(path.parent_path(), folder.path() / "vorlix" / "events");
  const std::string name = path.filename().string();
  ASSERT_TRUE(name.starts_with("events-") && name.ends_with(".ndjson")) << name;
  // "events-" and ".ndjson" are 7 characters each, so this cuts out the id between them.
  EXPECT_TRUE(UUID::fromString(name.substr(7, name.size() - 7 - 7)).has_value()) << name;
  EXPECT_EQ(TerminalEventLog::eventsFilePath(environment), path);
}

}  // namespace
}  // namespace vorlix
