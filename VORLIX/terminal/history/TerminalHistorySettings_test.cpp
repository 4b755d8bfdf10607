// The history's settings, its pruning of old days and its start-up.

#include <fstream>
#include <set>

#include <gtest/gtest.h>

#include "base/Defaults.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"
#include "bridge/PaneOutputTap.h"
#include "terminal/history/ScrollbackRecorder.h"
#include "terminal/history/ScrollbackStore.h"
#include "terminal/history/TerminalHistoryWriter.h"

namespace vorlix {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The parse result is dereferenced unchecked, so the text must be a valid ISO 8601 date.
Date at(std::string_view iso) { return *Date::parseIso8601(iso); }

// Lists direct children, files and folders alike. The folder must exist, or directory_iterator
// throws.
std::set<std::string> namesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// Members are built in declaration order and destroyed in reverse: defaults needs the folder and
// the queue, and the writer's root callback reads the folder, so both come first.
class TerminalHistorySettingsTest : public ::testing::Test {
 protected:
  fs::path root() const { return folder.path() / "terminal-history"; }

  // The day folders are given a file, so pruning has to remove folders that are not empty.
  void makeDays(std::initializer_list<std::string_view> names) {
    for (const std::string_view name : names) {
      fs::create_directories(root() / name);
      std::ofstream(root() / name / "A.log") << "# VORLIX terminal history\n";
    }
  }

  // Pruning runs on the writer's own queue; the sync waits for it, so the names are read after the
  // removal.
  std::set<std::string> prunedWith(std::int64_t retention, Date now) {
    writer.prune(retention, now);
    writer.queue().sync();
    return namesIn(root());
  }

  testing::ManualMainQueue queue;
  testing::TemporaryFolder folder;
  Defaults defaults{folder.path() / "defaults", queue};
  // The fixed zone keeps day boundaries the same on every machine that runs the tests.
  TerminalHistoryWriter writer{[this] { return root(); }, "UTC"};
};

TEST_F(TerminalHistorySettingsTest, OnlyLocalAndCloudTurnHistoryOn) {
  EXPECT_EQ(TerminalHistoryWriter::currentMode(defaults), ConversationArchiveMode::off);
  // The match is exact: "Local" differs in case and "locale" merely starts with a valid value, and
  // both mean off, as does an empty string.
  const std::vector<std::pair<std::string, ConversationArchiveMode>> cases{
      {"local", ConversationArchiveMode::local}, {"cloud", ConversationArchiveMode::cloud},
      {"off", ConversationArchiveMode::off},     {"Local", ConversationArchiveMode::off},
      {"locale", ConversationArchiveMode::off},  {"", ConversationArchiveMode::off}};
  for (const auto& [stored, mode] : cases) {
    defaults.set(std::string(TerminalHistoryWriter::mode_key), DefaultsValue(stored));
    EXPECT_EQ(TerminalHistoryWriter::currentMode(defaults), mode) << stored;
  }
}

TEST_F(TerminalHistorySettingsTest, RetentionIsOneOfTheOfferedChoicesOrNinetyDays) {
  EXPECT_EQ(TerminalHistoryWriter::retentionDays(defaults), 90);
  // Besides numbers that are not offered, such as 7 and -30, a value of the wrong type falls back
  // to 90: 30.0 and "30" are not taken as the integer 30.
  const std::vector<std::pair<DefaultsValue, std::int64_t>> cases{
      {DefaultsValue(0), 0},     {DefaultsValue(30), 30},   {DefaultsValue(90), 90},
      {DefaultsValue(365), 365}, {DefaultsValue(7), 90},    {DefaultsValue(-30), 90},
      {DefaultsValue(30.0), 90}, {DefaultsValue(std::string("30")), 90}};
  for (const auto& [stored, days] : cases) {
    defaults.set(std::string(TerminalHistoryWriter::retention_key), stored);
    EXPECT_EQ(TerminalHistoryWriter::retentionDays(defaults), days);
  }
}

// The odd names each miss the day pattern by a little, such as a one-digit month or a fifth year
// digit, and must survive any retention.
TEST_F(TerminalHistorySettingsTest, PruningRemovesTheDaysBeforeTheCutoffAndNothingElse) {
  makeDays({"2026-11-15", "2026-11-16", "2026-12-16", "2026-09-17", "2026-09-16", "2025-01-01", "notes",
            "2026-1-5", "2026-11-1x", "20261-11-01", "2026-11-015"});
  std::ofstream(root() / "x.txt") << "kept";
  // Its name is a day well before both cutoffs, so it survives only if pruning leaves plain files
  // alone.
  std::ofstream(root() / "2026-01-01") << "a file named as a day";
  const Date now = at("2026-12-16T12:00:00Z");

  const std::set<std::string> untouchable{"notes", "2026-1-5", "2026-11-1x", "20261-11-01", "2026-11-015",
                                          "x.txt", "2026-01-01"};
  std::set<std::string> expected = untouchable;
  expected.insert({"2026-11-15", "2026-11-16", "2026-12-16", "2026-09-17", "2026-09-16", "2025-01-01"});
  // A retention of 0 keeps every day, even 2025-01-01.
  EXPECT_EQ(prunedWith(0, now), expected);

  // Ninety days back from 2026-12-16 is 2026-09-17.
  expected.erase("2025-01-01");
  expected.erase("2026-09-16");
  EXPECT_EQ(prunedWith(90, now), expected);

  // The calls prune the same root one after another, so expected shrinks step by step. Thirty days
  // back from 2026-12-16 is 2026-11-16: the cutoff day stays and the day before it goes.
  expected.erase("2026-09-17");
  expected.erase("2026-11-15");
  EXPECT_EQ(prunedWith(30, now), expected);
  EXPECT_TRUE(fs::exists(root() / "2026-11-16" / "A.log"));
}

// No day folder is made here, so the root does not exist, and pruning must not create it.
TEST_F(TerminalHistorySettingsTest, PruningWithoutARootDoesNothing) {
  writer.prune(30, at("2026-12-16T12:00:00Z"));
  writer.queue().sync();
  EXPECT_FALSE(fs::exists(root()));
}

// Adds a real recorder and store around the writer. The clock callbacks read the member now, so a
// test moves time by assigning to it; timers on the manual queue move separately, through
// advance().
class TerminalHistoryStartTest : public TerminalHistorySettingsTest {
 protected:
  void start() {
    writer.start({.recorder = &recorder, .queue = &queue, .defaults = &defaults, .now = [this] { return now; }});
    // Waits for the pruning that start() puts on the writer's queue.
    writer.queue().sync();
  }

  Date now = at("2026-12-16T12:00:00Z");
  PaneOutputTap tap{[](nimbrel_surface_t, void*, nimbrel_output_tap_cb) {}};
  ScrollbackStore store{{.dataFolder = [this] { return folder.path(); },
                         .write = {},
                         .freeSpace = {},
                         .backoff = nullptr,
                         .diagnostics = nullptr,
                         .uplink = nullptr,
                         .now = [this] { return now; }}};
  // Declared after the tap and the store because it holds pointers to them, and so it is destroyed
  // before them.
  ScrollbackRecorder recorder{ScrollbackRecorder::Services{.tap = &tap,
                                                           .store = &store,
                                                           .history = &writer,
                                                           .queue = &queue,
                                                           .uptime = [] { return 0.0; },
                                                           .now = [this] { return now; }}};
};

TEST_F(TerminalHistoryStartTest, StartingWithHistoryOffInstallsTheProviderAndRecordsNothing) {
  start();
  EXPECT_FALSE(recorder.historyEnabled());
  // The provider is set even with history off, but it gives no context for a pane.
  ASSERT_TRUE(recorder.historyContext);
  EXPECT_EQ(recorder.historyContext(UUID()), std::nullopt);
}

TEST_F(TerminalHistoryStartTest, StartingPrunesAtOnceAndAgainADayLater) {
  defaults.set(std::string(TerminalHistoryWriter::mode_key), DefaultsValue(std::string("cloud")));
  defaults.set(std::string(TerminalHistoryWriter::retention_key), DefaultsValue(30));
  makeDays({"2026-11-15", "2026-11-16"});
  start();
  EXPECT_TRUE(recorder.historyEnabled());
  // The cutoff at the start is 2026-11-16, so only the 15th goes.
  EXPECT_EQ(namesIn(root()), std::set<std::string>{"2026-11-16"});

  // The cutoff is now 2026-11-17, yet the 16th stays until the timer fires: nothing happens after
  // 23 h 59 min, and the last minute triggers the pruning.
  now = at("2026-12-17T12:00:00Z");
  queue.advance(23h + 59min);
  writer.queue().sync();
  EXPECT_EQ(namesIn(root()), std::set<std::string>{"2026-11-16"});
  queue.advance(1min);
  writer.queue().sync();
  EXPECT_EQ(namesIn(root()), std::set<std::string>{});

  // The retention read at each firing: with 0 a day later nothing goes.
  defaults.set(std::string(TerminalHistoryWriter::retention_key), DefaultsValue(0));
  // Far older than the earlier 30 days would allow, so it survives only because the new setting is
  // read.
  makeDays({"2020-01-01"});
  queue.advance(24h);
  writer.queue().sync();
  EXPECT_EQ(namesIn(root()), std::set<std::string>{"2020-01-01"});
}

}  // namespace
}  // namespace vorlix
