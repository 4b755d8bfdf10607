/*
 * Checks how a finished-command notice becomes a kept and announced record, by posting notices on
 * the shared notification center and running the windows' queue by hand. The fixture joins the
 * store to a tracker of its own and to a registry whose foreground process is faked, so a test can
 * set the marks, the command text and the screen. Tests post, let the queue run dry and only then
 * read the store, because the record is made on a later turn. The queries, the caps, the clearing
 * on close and the JSON form are checked on records made the same way.
 */
#include "terminal/intel/CommandHistoryStore.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/NotificationCenter.h"
#include "base/testing/NotificationRecorder.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/testing/CoreForTests.h"
#include "terminal/intel/CommandProvenanceTracker.h"
#include "terminal/runtime/TabRuntimeRegistry.h"
#include "terminal/testing/TerminalWindows.h"

namespace vorlix {
namespace {

using namespace std::chrono_literals;

class CommandHistoryStoreTest : public ::testing::Test {
 protected:
  // The store hears nothing until it is started, so every test begins with it already observing.
  CommandHistoryStoreTest() {
    TabRuntimeRegistry::install(&registry);
    store.start();
  }
  // This body runs before the members are destroyed, so the installed pointer is cleared while the
  // registry still exists.
  ~CommandHistoryStoreTest() override { TabRuntimeRegistry::install(nullptr); }

  // A pane whose visible screen reads `screen`; with a runtime when
  // `withRuntime`. Its shell has made its first reports, so that its own
  // folder cannot land in a record after the test's.
  std::shared_ptr<SurfaceViewModel> pane(std::string screen = "", bool withRuntime = false) {
    // The caller owns the pane: a test that drops the returned pointer before the queue runs gets
    // a pane that is gone by its turn.
    std::shared_ptr<SurfaceViewModel> made = windows.pane();
    EXPECT_TRUE(testing::awaitFirstReports(windows.queue, *made));
    // Replaces the pane's own screen cache by one that reads fixed text. The inner function holds
    // its own copy of the text, since the parameter is gone once this method returns.
    made->cachedVisibleContents.emplace([screen] { return screen; }, 500ms, windows.queue);
    if (withRuntime) {
      // The surface has to be in `shells` before the registry is asked for a runtime, because the
      // faked foreground lookup answers 0 for a surface that is not there.
      shells.insert(made->surface());
      EXPECT_NE(registry.runtime(made), nullptr);
    }
    return made;
  }
  // The shell's report as the bridge posts it, and the queue's turn after.
  void finished(const SurfaceViewModel& surface, const UserInfo& info) {
    // Posting only queues the record; running the queue dry makes it, so callers can read the
    // store as soon as this returns.
    NotificationCenter::shared().post("vorlix.commandFinished", &surface, info);
    windows.queue.runUntilIdle();
  }
  // The default of 1'000'000 ns (0.001 s) gives even exit code 0 something to record; with neither
  // a duration nor a command it would be dropped. The count stays a std::uint64_t because a plain
  // int under "duration_ns" is read as 0.
  void finished(const SurfaceViewModel& surface, int exitCode, std::uint64_t durationNs = 1'000'000) {
    finished(surface, {{"exit_code", exitCode}, {"duration_ns", durationNs}});
  }

  // Members are destroyed in reverse order: the store goes before `marks`, which it holds by
  // reference, and the windows with their queue go last.
  testing::TerminalWindows windows;
  std::set<nimbrel_surface_t> shells;
  // A surface listed in `shells` has the made-up process group 4242 in its foreground, and 0
  // stands for none. The function reads `shells` at each call, so panes added later count too.
  TabRuntimeRegistry registry{{.foregroundGroup = [this](nimbrel_surface_t surface) {
    return shells.contains(surface) ? 4242 : 0;
  }}};
  CommandProvenanceTracker marks;
  CommandHistoryStore store{&marks};
};

// Follows one notice through every field of the record and of the announcement. 5'000'000'000 ns
// must come out as 5.0 seconds, and with no mark set the provenance falls back to human.
TEST_F(CommandHistoryStoreTest, ARecordIsMadeOneTurnLaterAndAnnounced) {
  const std::shared_ptr<SurfaceViewModel> surface = pane("$ make\nboom\n");
  surface->pwd.set("/src/app");
  testing::NotificationRecorder recorded({"vorlix.commandRecorded"});
  windows.queue.advance(90s);
  bool seenEmptyByEarlierTask = false;
  // Queued ahead of the notice, so it runs ahead of the record. Finding the store empty here shows
  // that the record waits its place in the queue, as work that must come before it relies on.
  windows.queue.post([&] { seenEmptyByEarlierTask = store.records(surface->id, 10).empty(); });
  NotificationCenter::shared().post("vorlix.commandFinished", surface.get(),
                                    {{"exit_code", 2}, {"duration_ns", std::uint64_t{5'000'000'000}}});
  EXPECT_TRUE(store.records(surface->id, 10).empty()) << "made on a later turn";
  windows.queue.runUntilIdle();
  EXPECT_TRUE(seenEmptyByEarlierTask) << "work queued before the record runs first";

  const std::optional<CommandRecord> record = store.lastRecord(surface->id);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->surfaceId, surface->id);
  EXPECT_EQ(record->exitCode, 2);
  EXPECT_EQ(record->duration, 5.0);
  EXPECT_EQ(record->pwd, "/src/app");
  EXPECT_EQ(record->at, windows.queue.wallNow());
  EXPECT_EQ(record->outputTail, "$ make\nboom\n");
  EXPECT_EQ(record->provenance, CommandProvenance::human);
  EXPECT_EQ(store.record(record->id)->id, record->id);

  ASSERT_EQ(recorded.posted().size(), 1u);
  const testing::PostedNotification& notice = recorded.posted()[0];
  EXPECT_EQ(notice.sender, surface.get());
  EXPECT_EQ(notice.userInfo.get<std::string>("record_id"), record->id.string());
  EXPECT_EQ(notice.userInfo.get<std::string>("surface_id"), surface->id.string());
  EXPECT_EQ(notice.userInfo.get<std::int64_t>("exit_code"), 2);
}

// Each case pairs a notice with what the pane's runtime knows. A record needs a nonzero exit code,
// a duration or a command; without any of them it is dropped. The notice's duration wins over the
// runtime's: 1'234'567'890 ns gives 1.23456789 s although the runtime says 9.0. In the mistyped
// case the exit code is a string and the duration a plain int, so both are read as 0 and nothing
// is left to record.
TEST_F(CommandHistoryStoreTest, WhatANoticeGivesTheRecord) {
  const struct {
    const char* name;
    UserInfo info;
    std::optional<double> lastDuration;
    bool withRuntime;
    bool recorded;
    std::int64_t exitCode;
    std::optional<double> duration;
    std::optional<std::string> command;
  } cases[] = {
      {"nothing known is dropped", {}, std::nullopt, false, false, 0, std::nullopt, std::nullopt},
      {"exit 3 without duration, no runtime", {{"exit_code", 3}}, std::nullopt, false, true, 3, std::nullopt,
       std::nullopt},
      {"exit 3 without duration takes the runtime's", {{"exit_code", 3}}, 7.5, true, true, 3, 7.5, "cargo build"},
      {"nanoseconds to seconds", {{"exit_code", 0}, {"duration_ns", std::uint64_t{1'234'567'890}}}, 9.0, true, true,
       0, 1.23456789, "cargo build"},
      {"a mistyped exit code and duration are 0", {{"exit_code", std::string("1")}, {"duration_ns", 5}},
       std::nullopt, false, false, 0, std::nullopt, std::nullopt},
      {"a 64-bit exit code", {{"exit_code", std::int64_t{-1}}}, std::nullopt, false, true, -1, std::nullopt,
       std::nullopt},
      {"a known command alone is recorded", {}, std::nullopt, true, true, 0, std::nullopt, "cargo build"},
  };
  for (const auto& c : cases) {
    const std::shared_ptr<SurfaceViewModel> surface = pane("", c.withRuntime);
    if (c.withRuntime) {
      const std::shared_ptr<TabRuntime> runtime = registry.existingRuntime(surface->id);
      // Set before the notice is posted, because the runtime is read when the record is made.
      runtime->lastCommand.set("cargo build");
      runtime->lastDuration.set(c.lastDuration);
    }
    finished(*surface, c.info);
    const std::optional<CommandRecord> record = store.lastRecord(surface->id);
    ASSERT_EQ(record.has_value(), c.recorded) << c.name;
    // Cases that expect no record end here, since there is nothing to dereference.
    if (!record) continue;
    EXPECT_EQ(record->exitCode, c.exitCode) << c.name;
    EXPECT_EQ(record->duration, c.duration) << c.name;
    EXPECT_EQ(record->command, c.command) << c.name;
  }
}

// The mark says "make" in all three cases but is used only where the runtime has neither a
// foreground job nor a last command. With all three present, "vim notes.txt" wins over "ls" and
// "make".
TEST_F(CommandHistoryStoreTest, TheCommandTextComesFromTheForegroundJobThenTheLastCommandThenTheMark) {
  const struct {
    const char* name;
    std::optional<std::string> argv;
    std::optional<std::string> last;
    std::optional<std::string> marked;
    std::optional<std::string> command;
  } cases[] = {
      {"foreground job", "vim notes.txt", "ls", "make", "vim notes.txt"},
      {"last command", std::nullopt, "ls", "make", "ls"},
      {"mark", std::nullopt, std::nullopt, "make", "make"},
  };
  for (const auto& c : cases) {
    const std::shared_ptr<SurfaceViewModel> surface = pane("", true);
    const std::shared_ptr<TabRuntime> runtime = registry.existingRuntime(surface->id);
    runtime->foregroundArgv.set(c.argv);
    runtime->lastCommand.set(c.last);
    marks.markPending(surface->id, c.marked, CommandProvenance::queue);
    finished(*surface, 1);
    EXPECT_EQ(store.lastRecord(surface->id)->command, c.command) << c.name;
  }
}

// The first notice says nothing and makes no record, yet it uses up the schedule mark. The second
// therefore takes the agent mark, and the third finds none and counts as human. Were the mark kept
// for a dropped notice, later commands would be put down to the wrong source.
TEST_F(CommandHistoryStoreTest, EveryNoticeUsesUpAMarkAndAnAgentMarkNamesTheNextCommand) {
  const std::shared_ptr<SurfaceViewModel> surface = pane();
  marks.markPending(surface->id, std::nullopt, CommandProvenance::schedule);
  marks.markPending(surface->id, std::nullopt, CommandProvenance::agent);
  // The type is spelt out because a bare {} would choose the int overload, that is exit code 0
  // with a duration, which is recorded.
  finished(*surface, UserInfo{});
  EXPECT_TRUE(store.records(surface->id, 10).empty()) << "nothing to record";
  finished(*surface, 0);
  EXPECT_EQ(store.lastRecord(surface->id)->provenance, CommandProvenance::agent);
  EXPECT_FALSE(marks.pending().contains(surface->id));
  finished(*surface, 0);
  EXPECT_EQ(store.lastRecord(surface->id)->provenance, CommandProvenance::human);
}

// The padding is exactly as long as the tail, 4096 characters, so the compiler line before it
// falls just outside and yields no error. The size check in the loop counts bytes, which equal
// characters here because these screens are plain ASCII.
TEST_F(CommandHistoryStoreTest, ErrorsAreFoundOnlyAfterAFailureInTheLastCharactersOfTheScreen) {
  const std::string compilerLine = "main.c:1:10: error: expected ';' before '}' token\n";
  const std::string padding(CommandHistoryStore::outputTailCharacters, 'x');
  const struct {
    const char* name;
    std::string screen;
    int exitCode;
    std::size_t errors;
  } cases[] = {
      {"failure", compilerLine, 1, 1},
      {"success keeps none", compilerLine, 0, 0},
      {"before the tail", compilerLine + padding, 1, 0},
      {"empty screen", "", 1, 0},
      {"capped", [&] {
         // Ten short lines fit well within the tail, so it is the cap of 8 errors that cuts the
         // list, not the length of the screen.
         std::string many;
         for (int line = 1; line <= 10; ++line) {
           many += "main.c:" + std::to_string(line) + ": error: no " + std::to_string(line) + "\n";
         }
         return many;
       }(), 1, CommandHistoryStore::errorsPerRecord},
  };
  for (const auto& c : cases) {
    const std::shared_ptr<SurfaceViewModel> surface = pane(c.screen);
    finished(*surface, c.exitCode);
    const std::optional<CommandRecord> record = store.lastRecord(surface->id);
    ASSERT_TRUE(record) << c.name;
    EXPECT_EQ(record->errors.size(), c.errors) << c.name;
    EXPECT_LE(record->outputTail.size(), CommandHistoryStore::outputTailCharacters) << c.name;
  }
  // The screen has 5001 characters in 5002 bytes, as "é" takes two. The last 4096 characters are
  // 4095 times "y" and the "é", which makes 4097 bytes; a cut by bytes would keep one "y" less.
  const std::shared_ptr<SurfaceViewModel> wide = pane(std::string(5000, 'y') + "é");
  finished(*wide, 0);
  EXPECT_EQ(store.lastRecord(wide->id)->outputTail, std::string(4095, 'y') + "é") << "characters, not bytes";
}

TEST_F(CommandHistoryStoreTest, APaneWhoseCoreSurfaceIsGoneRecordsAnEmptyTail) {
  // The pane's own screen cache, which reads the core surface.
  const std::shared_ptr<SurfaceViewModel> surface = windows.pane();
  ASSERT_NE(surface->surface(), nullptr);
  // Takes the core surface away while the pane itself lives on, so the notice still has a sender
  // but there is no screen left to read.
  surface->surfaceModel.reset();
  finished(*surface, 1);
  const std::optional<CommandRecord> record = store.lastRecord(surface->id);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->outputTail, "");
  EXPECT_TRUE(record->errors.empty());
}

// 121 commands go in and 120 stay, so exit code 1 is pushed out and the list runs from 2 to 121.
// The limit of 1000 lies above the cap and so returns everything kept. The cap counts per pane:
// the quiet pane's one record survives.
TEST_F(CommandHistoryStoreTest, ThePaneKeepsItsLast120AndOtherPanesAreUntouched) {
  const std::shared_ptr<SurfaceViewModel> busy = pane();
  const std::shared_ptr<SurfaceViewModel> quiet = pane();
  finished(*quiet, 9);
  for (int code = 1; code <= 121; ++code) finished(*busy, code);
  const std::vector<CommandRecord> kept = store.records(busy->id, 1000);
  ASSERT_EQ(kept.size(), CommandHistoryStore::recordsPerPane);
  EXPECT_EQ(kept.front().exitCode, 2);
  EXPECT_EQ(kept.back().exitCode, 121);
  EXPECT_EQ(store.records(quiet->id, 1000).size(), 1u);
}

TEST_F(CommandHistoryStoreTest, QueriesAndTheirLimits) {
  const std::shared_ptr<SurfaceViewModel> first = pane();
  const std::shared_ptr<SurfaceViewModel> second = pane();
  finished(*first, 1);
  // Moving the clock gives the three records different times, on which the newest-first order
  // across panes depends: code 1 at 0 s, 2 at 1 s and 3 at 2 s give 3, 2, 1.
  windows.queue.advance(1s);
  finished(*second, 2);
  windows.queue.advance(1s);
  finished(*first, 3);
  const auto codes = [](const std::vector<CommandRecord>& records) {
    std::vector<std::int64_t> out;
    for (const CommandRecord& record : records) out.push_back(record.exitCode);
    return out;
  };
  using Codes = std::vector<std::int64_t>;
  EXPECT_EQ(codes(store.records(first->id, 10)), (Codes{1, 3}));
  EXPECT_EQ(codes(store.records(first->id, 1)), (Codes{3}));
  EXPECT_EQ(codes(store.records(first->id, -1)), Codes{});
  EXPECT_EQ(codes(store.records(UUID(), 10)), Codes{});
  EXPECT_EQ(codes(store.recent(10)), (Codes{3, 2, 1}));
  EXPECT_EQ(codes(store.recent(2)), (Codes{3, 2}));
  EXPECT_EQ(codes(store.recent(0)), Codes{});
  EXPECT_EQ(codes(store.recent(-5)), Codes{});
  EXPECT_EQ(store.lastRecord(UUID()), std::nullopt);
  EXPECT_EQ(store.record(UUID()), std::nullopt);
}

TEST_F(CommandHistoryStoreTest, AnomaliesReplaceEarlierOnesAndAnEmptyListChangesNothing) {
  const std::shared_ptr<SurfaceViewModel> surface = pane();
  finished(*surface, 1);
  const UUID id = store.lastRecord(surface->id)->id;
  store.setAnomalies({"slower than usual"}, id, surface->id);
  store.setAnomalies({}, id, surface->id);
  EXPECT_EQ(store.record(id)->anomalies, std::vector<std::string>{"slower than usual"});
  store.setAnomalies({"fails more often"}, id, surface->id);
  EXPECT_EQ(store.record(id)->anomalies, std::vector<std::string>{"fails more often"});
  // The right record id with another pane's id changes nothing, as both have to match.
  store.setAnomalies({"elsewhere"}, id, UUID());
  EXPECT_EQ(store.record(id)->anomalies, std::vector<std::string>{"fails more often"});
}

TEST_F(CommandHistoryStoreTest, TheCoresCloseRequestClearsThePane) {
  const std::shared_ptr<SurfaceViewModel> closing = pane();
  const std::shared_ptr<SurfaceViewModel> staying = pane();
  finished(*closing, 1);
  finished(*staying, 1);
  const UUID gone = store.lastRecord(closing->id)->id;
  NotificationCenter::shared().post("com.tobrennik.nimbrel.closeSurface", closing.get(), {});
  windows.queue.runUntilIdle();
  EXPECT_TRUE(store.records(closing->id, 10).empty());
  EXPECT_EQ(store.record(gone), std::nullopt);
  // The pane's entry leaves the map altogether instead of staying behind as an empty list.
  EXPECT_FALSE(store.bySurface().contains(closing->id));
  EXPECT_EQ(store.records(staying->id, 10).size(), 1u);
}

TEST_F(CommandHistoryStoreTest, NoticesWithoutAPaneAndPanesGoneBeforeTheirTurnChangeNothing) {
  NotificationCenter::shared().post("vorlix.commandFinished", nullptr, {{"exit_code", 1}});
  NotificationCenter::shared().post("com.tobrennik.nimbrel.closeSurface", nullptr, {});
  std::shared_ptr<SurfaceViewModel> surface = pane();
  // Copied now, because the pane can no longer be asked for its id after the reset below.
  const UUID id = surface->id;
  NotificationCenter::shared().post("vorlix.commandFinished", surface.get(), {{"exit_code", 1}});
  // Drops the pane between the post and its turn. A queued task must not keep the pane alive, or a
  // record would appear for it.
  surface.reset();
  windows.queue.runUntilIdle();
  EXPECT_TRUE(store.bySurface().empty());
  EXPECT_TRUE(store.records(id, 10).empty());
}

// The fixture has already started the store, so this is the second call. The two tokens are one
// for finished commands and one for closes; a doubled observer would make two records from one
// notice.
TEST_F(CommandHistoryStoreTest, StartingTwiceObservesOnce) {
  store.start();
  EXPECT_EQ(store.observers().tokens().size(), 2u);
  const std::shared_ptr<SurfaceViewModel> surface = pane();
  finished(*surface, 1);
  EXPECT_EQ(store.records(surface->id, 10).size(), 1u);
}

TEST_F(CommandHistoryStoreTest, TheJsonFormOfARecord) {
  const std::shared_ptr<SurfaceViewModel> surface = pane("main.c:1:1: error: boom\n");
  // Clears any folder the shell has reported, so that "pwd" is absent from the JSON form.
  surface->pwd.set(std::nullopt);
  finished(*surface, {{"exit_code", 1}, {"duration_ns", std::uint64_t{1'234'567'890}}});
  const nlohmann::json json = store.lastRecord(surface->id)->jsonObject(true);
  EXPECT_EQ(json["command"], "<unknown>");
  EXPECT_FALSE(json.contains("pwd"));
  EXPECT_EQ(json["duration_seconds"], 1.23);
  EXPECT_EQ(json["pane_id"], surface->id.string());
  EXPECT_EQ(json["errors"].size(), 1u);
}

}  // namespace
}  // namespace vorlix
