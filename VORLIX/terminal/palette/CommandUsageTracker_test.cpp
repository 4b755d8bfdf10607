/*
 * Runs the tracker against real defaults in a temporary folder, with a clock the tests move by
 * hand. The tests read back the stored bytes and the backup folder as well as the published map,
 * so they cover loading, recording and the handling of data that does not decode.
 */
#include "terminal/palette/CommandUsageTracker.h"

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

DefaultsValue::Data dataOf(std::string_view text) { return DefaultsValue::Data(text.begin(), text.end()); }

// Each test gets its own folder, defaults and environment. The backup path depends on
// XDG_DATA_HOME, which points into that folder, so nothing is written to a real home.
struct CommandUsageTrackerTest : ::testing::Test {
  // The tracker cannot be copied; returning it as a temporary builds it straight in the caller's
  // variable.
  CommandUsageTracker makeTracker() {
    // The clock captures the fixture and reads `now` at each call, so changing `now` moves the
    // time of a tracker already made.
    return CommandUsageTracker(defaults, environment, [this] { return Date::fromSecondsSinceReferenceDate(now); });
  }
  std::optional<DefaultsValue::Data> stored() const { return defaults.dataValue(CommandUsageTracker::defaultsKey); }
  nlohmann::json storedJson() const {
    const auto bytes = stored();
    // Gives a null JSON value when nothing is stored.
    return bytes ? nlohmann::json::parse(bytes->begin(), bytes->end()) : nlohmann::json();
  }
  std::vector<std::filesystem::path> backups() const {
    std::vector<std::filesystem::path> found;
    const auto path = folder.path() / "data" / "vorlix" / "backups";
    // directory_iterator throws on a missing folder, and the folder is missing until a backup is
    // made.
    if (!std::filesystem::exists(path)) return found;
    for (const auto& entry : std::filesystem::directory_iterator(path)) found.push_back(entry.path());
    return found;
  }

  // Declared first because the defaults and the environment below take their paths from it.
  testing::TemporaryFolder folder;
  testing::ManualMainQueue queue;
  Defaults defaults{folder.path() / "config", queue};
  Environment environment{.variables = {{"HOME", "/home/u"}, {"XDG_DATA_HOME", (folder.path() / "data").string()}},
                          .user = ::getuid(),
                          .accountHome = [](uid_t) { return std::optional<std::string>(); },
                          .temporaryRoot = folder.path() / "tmp"};
  // The half second shows that fractions survive storage; a double holds it exactly.
  double now = 700'000'000.5;
  testing::LogCapture log;
};

TEST_F(CommandUsageTrackerTest, NoOrAnEmptyIdentifierRecordsAndWritesNothing) {
  defaults.set(CommandUsageTracker::defaultsKey, dataOf("{}"));
  CommandUsageTracker tracker = makeTracker();
  // Put in place after the tracker has loaded, so any save would overwrite the marker and show up
  // below.
  defaults.set(CommandUsageTracker::defaultsKey, dataOf("marker"));
  tracker.record(std::nullopt);
  tracker.record("");
  EXPECT_THAT(tracker.stats.get(), IsEmpty());
  EXPECT_EQ(stored(), dataOf("marker"));
}

TEST_F(CommandUsageTrackerTest, CountsRunsAndKeepsTheLastTimeInTheStoredForm) {
  CommandUsageTracker tracker = makeTracker();
  int notices = 0;
  const Connection connection = tracker.stats.changed.connect([&](const CommandUsageStats&) { ++notices; });
  tracker.record("tab:new");
  EXPECT_EQ(tracker.stats.get().at("tab:new"), (CommandUsageTracker::Stat{.count = 1, .lastUsed = 700'000'000.5}));
  now += 60;
  tracker.record("tab:new");
  tracker.record("agent:retry");
  // Three recorded runs, one notice each.
  EXPECT_EQ(notices, 3);
  EXPECT_EQ(tracker.stats.get().at("tab:new"), (CommandUsageTracker::Stat{.count = 2, .lastUsed = 700'000'060.5}));
  EXPECT_EQ(storedJson(), nlohmann::json::parse(R"({"tab:new":{"count":2,"lastUsed":700000060.5},
                                                   "agent:retry":{"count":1,"lastUsed":700000060.5}})"));
  // A second tracker over the same defaults must load exactly what the first one saved.
  EXPECT_EQ(makeTracker().stats.get(), tracker.stats.get());
  EXPECT_THAT(tracker.mostRecentCommandIDs(5), SizeIs(2));
  // The clock has not moved since this run, so recency is a full 1 and only the frequency part is
  // below its maximum.
  EXPECT_DOUBLE_EQ(tracker.usageBoost("agent:retry", Date::fromSecondsSinceReferenceDate(now)),
                   0.15 * (0.35 * std::log(2) / std::log(9) + 0.65));
}

TEST_F(CommandUsageTrackerTest, StoredDataThatDoesNotDecodeIsBackedUpOnceAndReplacedByTheNextRun) {
  // In turn: not JSON, the wrong shape, a count that is text, a fractional count, and an entry
  // without lastUsed.
  for (const std::string raw : {"not json", R"([1,2])", R"({"tab:new":{"count":"two","lastUsed":1}})",
                                R"({"tab:new":{"count":1.5,"lastUsed":1}})", R"({"tab:new":{"count":1}})"}) {
    // Clears the previous round's backup, so the count of one below belongs to this input alone.
    std::filesystem::remove_all(folder.path() / "data");
    defaults.set(CommandUsageTracker::defaultsKey, dataOf(raw));
    CommandUsageTracker tracker = makeTracker();
    EXPECT_THAT(tracker.stats.get(), IsEmpty()) << raw;
    // Loading must leave the bad bytes in place; only the recorded run further down replaces them.
    EXPECT_EQ(stored(), dataOf(raw)) << raw;
    const std::vector<std::filesystem::path> kept = backups();
    ASSERT_THAT(kept, SizeIs(1)) << raw;
    const std::string name = kept[0].filename().string();
    EXPECT_TRUE(name.starts_with("command-usage-decode-failure-") && name.ends_with(".json")) << name;
    EXPECT_EQ(testing::readFile(kept[0]), raw);
    tracker.record("tab:new");
    EXPECT_EQ(storedJson(), nlohmann::json::parse(R"({"tab:new":{"count":1,"lastUsed":700000000.5}})")) << raw;
  }
}

TEST_F(CommandUsageTrackerTest, NoStoredValueStartsEmptyWithoutABackup) {
  EXPECT_THAT(makeTracker().stats.get(), IsEmpty());
  EXPECT_THAT(backups(), IsEmpty());
  EXPECT_THAT(makeTracker().mostRecentCommandIDs(5), ElementsAre());
}

}  // namespace
}  // namespace vorlix
