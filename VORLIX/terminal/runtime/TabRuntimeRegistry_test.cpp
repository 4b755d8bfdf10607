#include "terminal/runtime/TabRuntimeRegistry.h"

#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/NotificationCenter.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/testing/CoreForTests.h"
#include "platform/testing/RecordedProcessTable.h"
#include "terminal/manifest/SurfaceManifestStore.h"
#include "terminal/runtime/LongCommandNotifier.h"
#include "terminal/testing/RecordedNotices.h"
#include "terminal/testing/TerminalWindows.h"

namespace vorlix {
namespace {

using namespace std::chrono_literals;
using Tier = TabRuntimeRegistry::PollTier;

// The foreground groups the panes' terminals report, and which terminals
// were read, as the registry's reader sees them.
class ForegroundGroups {
 public:
  // A group of 0 stands for a terminal that reports none, the same answer `read` gives for a
  // surface never set here.
  void set(const SurfaceViewModel& pane, std::int32_t group) {
    const std::lock_guard hold(mutex_);
    groups_[pane.surface()] = group;
  }
  // Passes call this from the registry's foreground queue while the test thread sets groups and
  // collects reads, hence the lock. The surface is noted before the lookup, so a read counts even
  // when it finds no group.
  std::int32_t read(nimbrel_surface_t surface) {
    const std::lock_guard hold(mutex_);
    read_.insert(surface);
    const auto found = groups_.find(surface);
    return found != groups_.end() ? found->second : 0;
  }
  // Empties the record as it returns it, so each call tells only of reads since the last one.
  std::set<nimbrel_surface_t> takeRead() {
    const std::lock_guard hold(mutex_);
    return std::exchange(read_, {});
  }

 private:
  std::mutex mutex_;
  std::map<nimbrel_surface_t, std::int32_t> groups_;
  std::set<nimbrel_surface_t> read_;
};

// The registry is declared last and so destroyed first: its services point at the notifier and the
// process table, and its reader captures the fixture to reach `foreground`. Keep any new member
// that the registry uses above it.
class TabRuntimeRegistryTest : public ::testing::Test {
 protected:
  // A pane whose shell has `group` in the foreground, registered.
  std::shared_ptr<TabRuntime> registered(const std::shared_ptr<SurfaceViewModel>& pane, std::int32_t group = 100) {
    // The group has to be in place first, because making a runtime reads it and yields null when
    // it is 0. That read is then thrown away, so that the next `tick` reports the reads of its own
    // pass and not the one made here.
    foreground.set(*pane, group);
    std::shared_ptr<TabRuntime> runtime = registry.runtime(pane);
    foreground.takeRead();
    return runtime;
  }
  // The next tick, with its pass applied; the terminals it read.
  std::set<nimbrel_surface_t> tick() {
    // Advancing the clock starts the pass, but its work runs on other threads. Waiting for the
    // in-flight flag to clear means the results were applied on this thread, so the reads are
    // complete and the runtimes can be checked.
    windows.queue.advance(TabRuntimeRegistry::tickInterval);
    EXPECT_TRUE(windows.queue.runUntil([&] { return !registry.tickInFlight(); }));
    return foreground.takeRead();
  }
  // The counted ticks in `count` ticks at which `pane` was sampled.
  std::vector<std::uint64_t> sampledTicks(const SurfaceViewModel& pane, int count) {
    // Holds the registry's own tick numbers, not positions in this loop: called after one earlier
    // tick, the first entry can be 2 at the lowest.
    std::vector<std::uint64_t> ticks;
    for (int i = 0; i < count; ++i) {
      if (tick().contains(pane.surface())) ticks.push_back(registry.tickCount());
    }
    return ticks;
  }
  std::shared_ptr<TerminalController> window() {
    std::shared_ptr<TerminalController> controller = windows.open();
    windows.queue.runUntilIdle();
    return controller;
  }
  // Takes the first surface of the window's tree, which must not be empty.
  std::shared_ptr<SurfaceViewModel> paneOf(const TerminalController& controller) {
    return *controller.surfaceTree.get().begin();
  }
  void cover(BaseTerminalController& controller, bool covered = true) {
    // The view's state is changed first because the controller is then told by a direct call, and
    // it has to find the new value.
    windows.viewOf(controller)->occlusionVisible = !covered;
    controller.windowDidChangeOcclusionState();
  }

  testing::TerminalWindows windows;
  testing::RecordedNotices notices;
  LongCommandNotifier longCommands{windows.defaults};
  ForegroundGroups foreground;
  testing::RecordedProcessTable processes{{}};
  TabRuntimeRegistry registry{{.foregroundGroup = [this](nimbrel_surface_t surface) { return foreground.read(surface); },
                               .processes = &processes,
                               .longCommands = &longCommands}};
};

TEST_F(TabRuntimeRegistryTest, ATerminalWithoutAForegroundGroupGetsNoRuntime) {
  const std::shared_ptr<SurfaceViewModel> pane = windows.pane();
  // The failed attempt leaves no entry behind and starts no timer, so the same pane can be
  // registered afresh below.
  EXPECT_EQ(registered(pane, 0), nullptr);
  EXPECT_EQ(registry.entryCount(), 0u);
  EXPECT_FALSE(registry.timerRunning());

  const std::shared_ptr<TabRuntime> runtime = registered(pane, 100);
  ASSERT_NE(runtime, nullptr);
  // The process table of the fixture is empty, so no session can be looked up and the foreground
  // group itself is taken as the shell.
  EXPECT_EQ(runtime->shellPid, 100);
  // Once made, it is given even while the terminal reports no group.
  EXPECT_EQ(registered(pane, 0), runtime);
  EXPECT_EQ(registry.existingRuntime(*pane), runtime);
}

// A command the shell runs as it starts may have the foreground when the
// runtime is made; the shell is the one that leads the terminal's session.
TEST_F(TabRuntimeRegistryTest, TheShellIsTheSessionLeaderOfTheGroupInTheForegroundWhenTheRuntimeIsMade) {
  // Only process 200 is listed, and its session is 100. The expected shell pid of 100 can
  // therefore come only from the session, not from the group of 200 that the terminal reports.
  const testing::RecordedProcessTable starting{
      {{.pid = 200, .ppid = 100, .task = TaskInfo{.ppid = 100, .command = "flock", .session = 100}}}};
  TabRuntimeRegistry own{{.foregroundGroup = [this](nimbrel_surface_t surface) { return foreground.read(surface); },
                          .processes = &starting,
                          .longCommands = &longCommands}};
  const std::shared_ptr<SurfaceViewModel> pane = windows.pane();
  foreground.set(*pane, 200);
  const std::shared_ptr<TabRuntime> runtime = own.runtime(pane);
  ASSERT_NE(runtime, nullptr);
  EXPECT_EQ(runtime->shellPid, 100);
  // Back at its prompt, the shell runs no job.
  runtime->apply({.foregroundPid = 100});
  EXPECT_EQ(runtime->foregroundPid.get(), std::nullopt);
  EXPECT_EQ(runtime->foregroundStartedAt.get(), std::nullopt);
}

TEST_F(TabRuntimeRegistryTest, EachTierIsSampledAtItsOwnPace) {
  const auto shown = window();
  const auto covered = window();
  cover(*covered);
  const auto front = window();
  const auto back = window();
  // Puts `back` into the tab group of `front`. Once covered it counts as a sibling tab, while
  // `covered`, hidden in just the same way but without a visible tab beside it, counts as
  // background.
  windows.viewOf(*front)->addTabbedWindow(*windows.viewOf(*back), TabOrdering::above);
  windows.queue.runUntilIdle();
  cover(*back);
  // A pane that belongs to no window, which is treated as background.
  const std::shared_ptr<SurfaceViewModel> loose = windows.pane();
  for (const auto& pane : {paneOf(*shown), paneOf(*covered), paneOf(*back), loose}) registered(pane);

  EXPECT_EQ(TabRuntimeRegistry::pollTier(*paneOf(*shown)), Tier::foreground);
  EXPECT_EQ(TabRuntimeRegistry::pollTier(*paneOf(*covered)), Tier::background);
  EXPECT_EQ(TabRuntimeRegistry::pollTier(*paneOf(*back)), Tier::siblingTab);
  EXPECT_EQ(TabRuntimeRegistry::pollTier(*loose), Tier::background);

  std::map<std::string, std::vector<std::uint64_t>> sampled;
  // Every pane is sampled at tick 1. After that the background panes come every tenth tick and the
  // sibling tab every fourth, so 21 (1 + 20) is the first later tick at which all the paces meet,
  // and ending there checks both cycles in full.
  for (std::uint64_t count = 1; count <= 21; ++count) {
    const std::set<nimbrel_surface_t> read = tick();
    ASSERT_EQ(registry.tickCount(), count);
    const std::pair<const char*, nimbrel_surface_t> panes[] = {{"shown", paneOf(*shown)->surface()},
                                                               {"covered", paneOf(*covered)->surface()},
                                                               {"back", paneOf(*back)->surface()},
                                                               {"loose", loose->surface()}};
    for (const auto& [name, surface] : panes) {
      if (read.contains(surface)) sampled[name].push_back(count);
    }
  }
  EXPECT_EQ(sampled["shown"].size(), 21u);
  EXPECT_EQ(sampled["covered"], (std::vector<std::uint64_t>{1, 11, 21}));
  EXPECT_EQ(sampled["loose"], (std::vector<std::uint64_t>{1, 11, 21}));
  EXPECT_EQ(sampled["back"], (std::vector<std::uint64_t>{1, 5, 9, 13, 17, 21}));
}

// The tier is kept between lookups, so covering a window takes effect late.
TEST_F(TabRuntimeRegistryTest, ATierIsLookedUpAgainEveryFourthTick) {
  const auto shown = window();
  const std::shared_ptr<SurfaceViewModel> pane = paneOf(*shown);
  registered(pane);
  EXPECT_TRUE(tick().contains(pane->surface()));
  cover(*shown);
  // Still sampled as shown until tick 5 looks again; then every tenth.
  EXPECT_EQ(sampledTicks(*pane, 14), (std::vector<std::uint64_t>{2, 3, 4, 14}));
}

TEST_F(TabRuntimeRegistryTest, AGonePaneLeavesAtTheNextTickAndTheLastStopsTheTimer) {
  std::shared_ptr<SurfaceViewModel> pane = windows.pane();
  registered(pane);
  EXPECT_TRUE(registry.timerRunning());
  tick();
  // Drops the test's hold on the pane. The registry does not keep it alive, but its entry stays
  // until a tick looks.
  pane.reset();
  tick();
  EXPECT_EQ(registry.entryCount(), 0u);
  EXPECT_FALSE(registry.timerRunning());
  // Read after the timer has stopped, so the comparison below holds whether or not the emptying
  // tick was itself counted.
  const std::uint64_t counted = registry.tickCount();

  const std::shared_ptr<SurfaceViewModel> next = windows.pane();
  registered(next);
  // Registering a pane starts the timer with a whole interval ahead of it: nothing at 1400 ms, a
  // tick at 1500 ms. The count goes on from its old value and does not start over.
  windows.queue.advance(1400ms);
  EXPECT_EQ(registry.tickCount(), counted);
  windows.queue.advance(100ms);
  EXPECT_TRUE(windows.queue.runUntil([&] { return !registry.tickInFlight(); }));
  EXPECT_EQ(registry.tickCount(), counted + 1);
}

TEST_F(TabRuntimeRegistryTest, TicksDuringAPassOnlyPrune) {
  const std::shared_ptr<SurfaceViewModel> kept = windows.pane();
  std::shared_ptr<SurfaceViewModel> gone = windows.pane();
  registered(kept);
  registered(gone);
  // Holding the process listing keeps the first pass in flight for as long as the test needs.
  processes.holdListings();
  windows.queue.advance(TabRuntimeRegistry::tickInterval);
  ASSERT_TRUE(registry.tickInFlight());
  gone.reset();
  // Two more intervals go by during the pass. Neither is counted or starts a second pass, yet the
  // entry of the pane that went is removed without waiting for the results.
  windows.queue.advance(2 * TabRuntimeRegistry::tickInterval);
  EXPECT_EQ(registry.tickCount(), 1u);
  EXPECT_EQ(registry.entryCount(), 1u);
  processes.releaseListing();
  EXPECT_TRUE(windows.queue.runUntil([&] { return !registry.tickInFlight(); }));
  EXPECT_EQ(registry.tickCount(), 1u);
  // Listings are still held, so the next pass needs a release of its own before `tick` can wait
  // for it to end.
  processes.releaseListing();
  tick();
  EXPECT_EQ(registry.tickCount(), 2u);
}

// Entries are found by the pane's id, so a new pane made with the id of a lapsed one gets the same
// runtime, provided no tick has pruned the entry in between. The detector is asked to refresh its
// binding only on that return, not on the first registration.
TEST_F(TabRuntimeRegistryTest, ALapsedPaneComesBackToItsRuntime) {
  int refreshed = 0;
  struct CountingDetector final : AgentActivityDetector {
    explicit CountingDetector(int& count) : count(count) {}
    void refreshAgentBinding() override { ++count; }
    int& count;
  };
  registry.makeDetector = [&](TabRuntime&, SurfaceViewModel&) { return std::make_unique<CountingDetector>(refreshed); };
  std::shared_ptr<SurfaceViewModel> first = windows.pane();
  const UUID id = first->id;
  const std::shared_ptr<TabRuntime> runtime = registered(first);
  EXPECT_EQ(refreshed, 0);
  first.reset();
  const std::shared_ptr<SurfaceViewModel> again = SurfaceViewModel::create(*windows.app, std::nullopt, id);
  EXPECT_EQ(registered(again), runtime);
  EXPECT_EQ(refreshed, 1);
  tick();
  EXPECT_EQ(registry.entryCount(), 1u);
}

// Unread depends on focus alone and dirty on the exit code alone: a failure in a focused pane is
// dirty but not unread, a success in an unfocused one the reverse.
TEST_F(TabRuntimeRegistryTest, TheShellsReportMarksAnUnfocusedPane) {
  const struct {
    const char* name;
    bool focused;
    int exitCode;
    bool unread;
    bool dirty;
  } cases[] = {{"focused, failed", true, 1, false, true},
               {"unfocused, succeeded", false, 0, true, false},
               {"unfocused, failed", false, 2, true, true}};
  for (const auto& c : cases) {
    const std::shared_ptr<SurfaceViewModel> pane = windows.pane();
    pane->focused = c.focused;
    const std::shared_ptr<TabRuntime> runtime = registered(pane);
    // The notice is handled during the post, so the runtime can be checked without running the
    // queue. The duration arrives in nanoseconds and is kept in seconds: 2'000'000'000 becomes 2.
    NotificationCenter::shared().post("vorlix.commandFinished", pane.get(),
                                      {{"exit_code", c.exitCode}, {"duration_ns", std::uint64_t{2'000'000'000}}});
    EXPECT_EQ(runtime->lastExitCode.get(), c.exitCode) << c.name;
    EXPECT_EQ(runtime->lastDuration.get(), 2) << c.name;
    EXPECT_EQ(runtime->hasUnreadOutput.get(), c.unread) << c.name;
    EXPECT_EQ(runtime->isDirty.get(), c.dirty) << c.name;

    // Without a duration the one before stays; without an exit code nothing.
    NotificationCenter::shared().post("vorlix.commandFinished", pane.get(), {{"exit_code", 7}});
    EXPECT_EQ(runtime->lastExitCode.get(), 7) << c.name;
    EXPECT_EQ(runtime->lastDuration.get(), 2) << c.name;
    NotificationCenter::shared().post("vorlix.commandFinished", pane.get(), {{"duration_ns", std::uint64_t{1}}});
    EXPECT_EQ(runtime->lastExitCode.get(), 7) << c.name;

    // Starts each row from an unfocused pane, so that gaining focus is a real change even in the
    // row that began focused. It clears both marks.
    pane->focused = false;
    pane->focusDidChange(true);
    EXPECT_FALSE(runtime->hasUnreadOutput.get()) << c.name;
    EXPECT_FALSE(runtime->isDirty.get()) << c.name;
  }
}

TEST_F(TabRuntimeRegistryTest, ACommandOfAtLeastTheThresholdRaisesTheNotice) {
  const std::shared_ptr<SurfaceViewModel> pane = windows.pane();
  const std::shared_ptr<TabRuntime> runtime = registered(pane);
  // With nothing stored the threshold is 30 seconds, and a stored 0 leaves it there: 29.9 raises
  // no notice, 30.0 does. The threshold is inclusive, as 10.0 over 10 shows. Rows without a stored
  // value must stay first, because a value once set remains for the rows after it.
  const struct {
    const char* stored;
    double duration;
    bool notified;
  } cases[] = {{nullptr, 30.0, true}, {nullptr, 29.9, false}, {"0", 29.9, false},
               {"0", 30.0, true},     {"-5", 30.0, true},     {"10", 10.0, true}};
  for (const auto& c : cases) {
    if (c.stored != nullptr) {
      windows.defaults.set(std::string(LongCommandNotifier::thresholdKey),
                           DefaultsValue::Data(c.stored, c.stored + std::strlen(c.stored)));
    }
    // Clears the notices of the row before, so the count below belongs to this row alone.
    notices.posted.clear();
    NotificationCenter::shared().post(TabRuntime::commandFinishedNotice, runtime.get(),
                                      {{"duration", c.duration}, {"command", std::string("make")}});
    EXPECT_EQ(notices.posted.size(), c.notified ? 1u : 0u) << c.duration << " over " << (c.stored ? c.stored : "none");
  }
}

TEST_F(TabRuntimeRegistryTest, ABellRingingAlreadyMarksAnUnfocusedPaneOnceDelivered) {
  const std::shared_ptr<SurfaceViewModel> pane = windows.pane();
  pane->focused = false;
  pane->bell.set(true);
  const std::shared_ptr<TabRuntime> runtime = registered(pane);
  // The bell that was already ringing reaches the runtime through the queue, not during
  // registration, so nothing is marked until the queue has run.
  EXPECT_FALSE(runtime->hasUnreadOutput.get());
  windows.queue.runUntilIdle();
  EXPECT_TRUE(runtime->hasUnreadOutput.get());
}

TEST_F(TabRuntimeRegistryTest, ADueTickTellsTheManifestOfANewWorkingDirectory) {
  const std::shared_ptr<SurfaceViewModel> pane = windows.pane();
  ASSERT_TRUE(testing::awaitFirstReports(windows.queue, *pane));
  const std::shared_ptr<TabRuntime> runtime = registered(pane);
  ASSERT_TRUE(windows.queue.runUntil([&] { return !registry.tickInFlight(); }));
  const std::optional<std::string> before = runtime->pwd.get();
  pane->pwd.set("/tmp");
  // A new directory on the pane is not passed on at once; the runtime keeps the old one until a
  // tick at which the pane is due. The first tick is due for every tier.
  EXPECT_EQ(runtime->pwd.get(), before);
  tick();
  EXPECT_EQ(runtime->pwd.get(), "/tmp");
  EXPECT_EQ(SurfaceManifestStore::shared().snapshot(pane->id)->values.at("pwd"), AgentJSONValue::string("/tmp"));
  EXPECT_EQ(registry.allWorkingDirectories(), std::vector<std::string>{"/tmp"});
}

TEST_F(TabRuntimeRegistryTest, FindsARuntimeByItsAddressOnly) {
  // The pane is a temporary that goes at the end of this line. Its entry outlives it because no
  // tick runs in this test, so the runtime can still be found.
  const std::shared_ptr<TabRuntime> runtime = registered(windows.pane());
  const TabRuntime stranger(1, UUID());
  EXPECT_EQ(registry.runtimeAt(runtime.get()), runtime);
  EXPECT_EQ(registry.runtimeAt(&stranger), nullptr);
  EXPECT_EQ(registry.runtimeAt(nullptr), nullptr);
}

}  // namespace
}  // namespace vorlix
