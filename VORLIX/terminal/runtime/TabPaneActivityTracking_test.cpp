/*
 * Drives pane activities through real registries and a two-pane window, with a queue the tests
 * move by hand. The fixture's terminal table decides which panes have a runtime: a pane has none
 * until its terminal is given a nonzero group. The table also counts reads, which is how the
 * retries are seen from outside. A test changes runtime or manifest values, runs the queue until
 * it is idle and then checks the published summary, because observers only schedule their work.
 */
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include <gtest/gtest.h>

#include "bridge/SurfaceViewModel.h"
#include "terminal/manifest/SurfaceManifestStore.h"
#include "terminal/runtime/TabPaneActivityRegistry.h"
#include "terminal/runtime/TabRuntimeRegistry.h"
#include "terminal/testing/TerminalWindows.h"
#include "terminal/windows/BaseTerminalController.h"

namespace vorlix {
namespace {

using namespace std::chrono_literals;

// A window of two panes whose shells hold their terminals as `terminals` says,
// each read counted.
class TabPaneActivityTracking : public ::testing::Test {
 protected:
  TabPaneActivityTracking() {
    // The registry must be installed before the window opens, so that lookups made from then on
    // reach this one.
    TabRuntimeRegistry::install(&runtimes);
    controller = windows.open(std::nullopt, SurfaceTree(SurfaceTree::Node::makeSplit(
                                                          SplitDirection::horizontal, 0.5,
                                                          SurfaceTree::Node::makeLeaf(windows.pane()),
                                                          SurfaceTree::Node::makeLeaf(windows.pane())),
                                                      nullptr));
    // Work queued by opening the window is finished first and its reads dropped, so the counts
    // start with the test's own calls.
    windows.queue.runUntilIdle();
    terminals.clearReads();
  }
  // The shared pointer to the registry is cleared while `runtimes` still exists; members are
  // destroyed after this body.
  ~TabPaneActivityTracking() override { TabRuntimeRegistry::install(nullptr); }

  std::shared_ptr<SurfaceViewModel> pane(std::size_t index) const { return controller->surfaceTree.get().surfaceAt(index); }

  testing::TerminalWindows windows;
  // The registry reads terminals on its sampling thread as well as on the
  // main one.
  struct Terminals {
    std::int32_t read(nimbrel_surface_t surface) {
      const std::lock_guard hold(mutex);
      // Counting and looking up share one lock, as setGroup may run on the main thread while a
      // sample is being taken. An unknown terminal answers 0.
      ++reads[surface];
      return groups.contains(surface) ? groups.at(surface) : 0;
    }
    void setGroup(nimbrel_surface_t surface, std::int32_t group) {
      const std::lock_guard hold(mutex);
      groups[surface] = group;
    }
    // By terminal: the registry's own samples read only panes with a runtime.
    int readsOf(nimbrel_surface_t surface) {
      const std::lock_guard hold(mutex);
      // A terminal not read yet gets a zero entry here, so asking for it is no error.
      return reads[surface];
    }
    void clearReads() {
      const std::lock_guard hold(mutex);
      reads.clear();
    }

    std::mutex mutex;
    std::map<nimbrel_surface_t, std::int32_t> groups;
    std::map<nimbrel_surface_t, int> reads;
  };
  // Declared before `runtimes`, whose callback uses it, so it is destroyed after the registry.
  Terminals terminals;
  TabRuntimeRegistry runtimes{{.foregroundGroup = [this](nimbrel_surface_t surface) {
    return terminals.read(surface);
  }}};
  // Declared last and so released first, before the registry and the windows it was opened from.
  std::shared_ptr<TerminalController> controller;
};

TEST_F(TabPaneActivityTracking, PanesWithoutRuntimesAreRetriedTwentyTimesPerMissingSet) {
  const std::shared_ptr<TabPaneActivity> activity = TabPaneActivityRegistry::shared().activity(controller);
  // The first lookup has already recomputed, but neither terminal has a group, so no runtime
  // counts as a pane.
  EXPECT_EQ(activity->summary.get().paneCount, 0);
  EXPECT_EQ(activity->summary.get().agentState, AgentActivityState::idle);
  const std::shared_ptr<SurfaceManifest> manifest = SurfaceManifestStore::shared().existingManifest(pane(0)->id);
  ASSERT_NE(manifest, nullptr) << "bound all the same";
  SurfaceManifestSnapshot flagged = manifest->snapshot.get();
  flagged.attention.flagReason = "look here";
  // Setting the snapshot only posts an update, and that update does not look for runtimes, so the
  // read count below is still that of the first recompute.
  manifest->snapshot.set(flagged);
  windows.queue.runUntilIdle();
  EXPECT_EQ(activity->summary.get().manifestSurfaceId, pane(0)->id) << "chosen without a runtime";
  EXPECT_EQ(activity->summary.get().paneCount, 0);
  const nimbrel_surface_t second = pane(1)->surface();
  // Measured rather than assumed to be one, because recompute looks the focused pane up a second
  // time.
  const int readsPerRecompute = terminals.readsOf(second);
  ASSERT_GT(readsPerRecompute, 0);

  for (int retry = 1; retry <= TabPaneActivity::maximumRetries; ++retry) {
    // Each round moves 499 ms and then 1 ms, exactly one delay of 500 ms, so both an early and a
    // late retry would show. After round 3 there have been four looks, counting the first.
    windows.queue.advance(499ms);
    EXPECT_EQ(terminals.readsOf(second), retry * readsPerRecompute) << "not before half a second, retry " << retry;
    windows.queue.advance(1ms);
    EXPECT_EQ(terminals.readsOf(second), (retry + 1) * readsPerRecompute) << "retry " << retry;
  }
  // Sixty more delays pass without a look, since the count has reached its limit and the missing
  // set is the same.
  windows.queue.advance(30s);
  EXPECT_EQ(terminals.readsOf(second), 21 * readsPerRecompute) << "the first look and 20 retries";

  // The first pane's shell starts: the set of missing panes is a new one.
  terminals.setGroup(pane(0)->surface(), 300);
  terminals.clearReads();
  // Recomputed by hand because the retries have ended. The missing set shrinks from two panes to
  // the second one, which resets the count.
  activity->recompute();
  EXPECT_EQ(activity->summary.get().paneCount, 1);
  const int readsNow = terminals.readsOf(second);
  windows.queue.advance(30s);
  EXPECT_EQ(terminals.readsOf(second), 21 * readsNow) << "counted again from zero";
}

TEST_F(TabPaneActivityTracking, ABurstOfRuntimeChangesIsOneLaterUpdate) {
  // The groups are set before the activity is made, so its first recompute finds both runtimes and
  // no retry is needed.
  terminals.setGroup(pane(0)->surface(), 300);
  terminals.setGroup(pane(1)->surface(), 301);
  const std::shared_ptr<TabPaneActivity> activity = TabPaneActivityRegistry::shared().activity(controller);
  EXPECT_EQ(activity->summary.get().paneCount, 2);
  int updates = 0;
  const Connection counting = activity->summary.changed.connect([&](const auto&) { ++updates; });

  const std::shared_ptr<TabRuntime> second = runtimes.existingRuntime(*pane(1));
  // Four values change in a row, but only the first posts an update; the others find the flag set.
  second->agentActivityState.set(AgentActivityState::error);
  second->agentActivityReason.set("OSC progress reported an error");
  second->lastExitCode.set(2);
  second->hasUnreadOutput.set(true);
  EXPECT_EQ(updates, 0) << "never inside a change notification";
  windows.queue.runUntilIdle();
  EXPECT_EQ(updates, 1);
  const TabPaneActivity::Summary& summary = activity->summary.get();
  EXPECT_EQ(summary.agentState, AgentActivityState::error);
  EXPECT_EQ(summary.failedExitCode, 2);
  EXPECT_TRUE(summary.hasUnreadOutput);

  // Neither of these values is observed, so no update is even posted.
  second->gitBranch.set("main");
  second->stats.cpuPercent.set(50);
  windows.queue.runUntilIdle();
  EXPECT_EQ(updates, 1) << "other runtime values do not reach the summary";
}

TEST_F(TabPaneActivityTracking, TheShownManifestFollowsFlagsAndTheFocus) {
  const std::shared_ptr<TabPaneActivity> activity = TabPaneActivityRegistry::shared().activity(controller);
  EXPECT_EQ(activity, TabPaneActivityRegistry::shared().activity(controller)) << "one per controller";
  // The store hands out the manifest that the activity has bound, so changes made here reach its
  // observers.
  const std::shared_ptr<SurfaceManifest> second = SurfaceManifestStore::shared().manifest(pane(1)->id);
  SurfaceManifestSnapshot flagged = second->snapshot.get();
  flagged.attention.flagReason = "needs review";
  second->snapshot.set(flagged);
  windows.queue.runUntilIdle();
  EXPECT_EQ(activity->summary.get().manifestSurfaceId, pane(1)->id);

  // The pane's id is given again because the choice takes the id from the snapshot. Without flag,
  // progress or content the pane meets none of the three criteria.
  second->snapshot.set(SurfaceManifestSnapshot{pane(1)->id});
  windows.queue.runUntilIdle();
  EXPECT_EQ(activity->summary.get().manifestSurfaceId, std::nullopt) << "nothing to show";
}

TEST_F(TabPaneActivityTracking, TheTitleHearsOfAgentStateChangesOnly) {
  // Only the second pane gets a runtime; the first stays missing, which does not keep the summary
  // from updating.
  terminals.setGroup(pane(1)->surface(), 301);
  TabPaneActivityRegistry& registry = TabPaneActivityRegistry::shared();
  std::vector<AgentActivityState> heard;
  const Connection hearing =
      registry.observeAgentState(*controller, [&](AgentActivityState state) { heard.push_back(state); });
  // The runtime exists by now because observing made the activity, and its first recompute looked
  // the runtime up.
  const std::shared_ptr<TabRuntime> runtime = runtimes.existingRuntime(*pane(1));
  ASSERT_NE(runtime, nullptr);

  // The reason of an idle agent is left out of the summary, so it is the dirty flag that gets a
  // new summary published here.
  runtime->agentActivityReason.set("compiling");
  runtime->isDirty.set(true);
  windows.queue.runUntilIdle();
  EXPECT_TRUE(heard.empty()) << "the summary changed, its agent state did not";
  runtime->agentActivityState.set(AgentActivityState::working);
  windows.queue.runUntilIdle();
  EXPECT_EQ(heard, std::vector{AgentActivityState::working});
  EXPECT_EQ(registry.agentState(*controller), AgentActivityState::working);
}

// A controller made in storage of the test's own, so that the next one can
// be made at the very address of one that closed.
class PlacedController final : public BaseTerminalController {
 public:
  PlacedController(std::shared_ptr<App> app, SurfaceTree tree)
      : BaseTerminalController(std::move(app), std::nullopt, std::move(tree)) {}
};

TEST_F(TabPaneActivityTracking, AControllerAtTheAddressOfAClosedOneGetsANewActivity) {
  // Declared before the pointers into it, so the storage outlives both controllers.
  alignas(PlacedController) std::byte storage[sizeof(PlacedController)];
  const auto place = [&](std::shared_ptr<SurfaceViewModel> leaf) {
    // Only the object is destroyed; the storage stays for the next one.
    return std::shared_ptr<BaseTerminalController>(
        new (storage) PlacedController(windows.app, SurfaceTree(SurfaceTree::Node::makeLeaf(std::move(leaf)), nullptr)),
        [](BaseTerminalController* placed) { placed->~BaseTerminalController(); });
  };
  TabPaneActivityRegistry& registry = TabPaneActivityRegistry::shared();
  const std::shared_ptr<SurfaceViewModel> started = windows.pane();
  terminals.setGroup(started->surface(), 300);
  std::shared_ptr<BaseTerminalController> closed = place(started);
  const std::shared_ptr<TabPaneActivity> old = registry.activity(closed);
  EXPECT_EQ(old->summary.get().paneCount, 1);
  // Drops the owner, which runs the destructor and expires the weak pointer in the registry. The
  // entry itself stays under this address until the next lookup.
  closed.reset();

  const std::shared_ptr<BaseTerminalController> reused = place(windows.pane());
  // The test means something only if the address is truly reused, so this is asserted before the
  // lookup.
  ASSERT_EQ(static_cast<void*>(reused.get()), static_cast<void*>(storage));
  const std::shared_ptr<TabPaneActivity> fresh = registry.activity(reused);
  // `old` is still held here, so the two activities cannot share an address by chance and the
  // comparison is reliable.
  EXPECT_NE(fresh, old);
  EXPECT_EQ(fresh->summary.get().paneCount, 0) << "recomputed for the new controller's shell-less pane";
  EXPECT_EQ(registry.activity(reused), fresh) << "kept from then on";
}

}  // namespace
}  // namespace vorlix
