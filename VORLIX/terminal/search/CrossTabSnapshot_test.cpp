/*
 * Builds two real terminal windows with three panes between them and checks the snapshot of the
 * open windows and the way back from a result to its pane. The snapshot tests read it directly.
 * The reveal tests run whole searches through the live services, with just the text, the queue and
 * the history replaced, so the ids, the weak lookup and the window handling are the real ones.
 */
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/NotificationCenter.h"
#include "bridge/ActionNames.h"
#include "bridge/SurfaceViewModel.h"
#include "terminal/search/CrossTabSearchModel.h"
#include "terminal/search/SearchHistoryStore.h"
#include "terminal/testing/TerminalWindows.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using testing::TerminalWindows;

std::shared_ptr<SurfaceViewModel> titled(const TerminalWindows& windows, std::string title) {
  std::shared_ptr<SurfaceViewModel> pane = windows.pane();
  pane->titleState.title.set(std::move(title));
  return pane;
}

std::vector<std::string> described(const SurfaceSnapshot& snapshot) {
  std::vector<std::string> out;
  for (const SurfaceSnapshotInput& input : snapshot.inputs) out.push_back(input.windowTitle + "|" + input.surfaceTitle);
  return out;
}

class CrossTabSnapshotTest : public ::testing::Test {
 protected:
  // Two windows, the first split in two and zoomed on its second pane.
  void SetUp() override {
    left = titled(windows, "left");
    right = titled(windows, "right");
    // Kept in a variable because the tree needs the same node twice, as the second child and as
    // the zoomed one.
    const SurfaceTree::NodePtr rightLeaf = SurfaceTree::Node::makeLeaf(right);
    const SurfaceTree split(SurfaceTree::Node::makeSplit(SplitDirection::horizontal, 0.5,
                                                         SurfaceTree::Node::makeLeaf(left), rightLeaf),
                            rightLeaf);
    first = windows.open(std::nullopt, split);
    windows.viewOf(*first)->setTitle("Build");
    // Neither this pane nor its window has a title, which covers the "Untitled" fallback and an
    // empty pane title together.
    second = windows.open(std::nullopt, SurfaceTree(SurfaceTree::Node::makeLeaf(titled(windows, "")), nullptr));
    windows.viewOf(*second)->setTitle("");
  }

  // The live search over the open windows, each pane's text replaced by
  // one line that every search for "hit" finds.
  std::shared_ptr<CrossTabSearchModel> liveModel() {
    // Starts from the live services, so that reveal really goes through the terminal windows.
    CrossTabSearchModel::Services services = CrossTabSearchModel::liveServices();
    services.snapshot = [] {
      // Takes the real snapshot and changes just the text, so that the ids and the lookup still
      // lead to the open panes.
      SurfaceSnapshot snapshot = CrossTabSearchModel::snapshotOpenSurfaces();
      for (SurfaceSnapshotInput& input : snapshot.inputs) input.content = "hit\n";
      return snapshot;
    };
    services.queue = &windows.queue;
    services.history = &history;
    return CrossTabSearchModel::make(std::move(services));
  }

  void searchAll(CrossTabSearchModel& model) {
    model.query.set("hit");
    model.search();
    ASSERT_TRUE(windows.queue.runUntil([&model] { return !model.isSearching.get(); }));
    // One line for each of the three panes. The order is fixed, so index 0 is the left pane and
    // index 2 the pane of the second window.
    ASSERT_EQ(model.results.get().size(), 3u);
  }

  // Declared before the history, which is built on its defaults.
  TerminalWindows windows;
  SearchHistoryStore history{windows.defaults};
  std::shared_ptr<SurfaceViewModel> left;
  std::shared_ptr<SurfaceViewModel> right;
  std::shared_ptr<TerminalController> first;
  std::shared_ptr<TerminalController> second;
};

TEST_F(CrossTabSnapshotTest, EveryTerminalPaneInWindowAndLeafOrderUnderFreshIds) {
  testing::FakePlatformWindow other;
  other.setTitle("Search All Tabs");
  // A window on the desktop that is no terminal; it must not appear in the snapshot.
  windows.desktop.add(other);
  const SurfaceSnapshot snapshot = CrossTabSearchModel::snapshotOpenSurfaces();
  // The left pane is listed although the zoom on the right one hides it.
  EXPECT_THAT(described(snapshot), ElementsAre("Build|left", "Build|right", "Untitled|"));
  ASSERT_EQ(snapshot.lookup.size(), 3u);
  EXPECT_EQ(snapshot.lookup.at(snapshot.inputs[0].surfaceID).lock(), left);
  EXPECT_EQ(snapshot.lookup.at(snapshot.inputs[1].surfaceID).lock(), right);

  const SurfaceSnapshot again = CrossTabSearchModel::snapshotOpenSurfaces();
  EXPECT_NE(again.inputs[0].surfaceID, snapshot.inputs[0].surfaceID);
  // The window is a local of this test and has to leave the desktop before it is destroyed.
  windows.desktop.remove(other);
}

TEST_F(CrossTabSnapshotTest, RevealingAPaneOfAMinimisedWindowRestoresItAndFocusesThePane) {
  const std::shared_ptr<CrossTabSearchModel> model = liveModel();
  searchAll(*model);
  windows.viewOf(*first)->miniaturized = true;
  const void* presented = nullptr;
  const ObserverToken token = NotificationCenter::shared().addObserver(
      Notifications::presentTerminal, nullptr, [&presented](const Notification& note) { presented = note.sender; });
  // The result belongs to the left pane, so this reveals a pane in a minimised window whose zoom
  // is on the other one. The notice's sender shows which pane was presented.
  model->reveal(model->results.get()[0]);
  NotificationCenter::shared().removeObserver(token);
  EXPECT_EQ(model->errorMessage.get(), std::nullopt);
  EXPECT_FALSE(windows.viewOf(*first)->miniaturized);
  EXPECT_EQ(presented, left.get());
}

TEST_F(CrossTabSnapshotTest, AClosedPaneOrAnEarlierSearchsResultTellsThePaneHasClosed) {
  const std::shared_ptr<CrossTabSearchModel> model = liveModel();
  searchAll(*model);
  const CrossTabSearchResult earlier = model->results.get()[2];
  // The second search replaces the lookup. The pane behind the earlier result is still open, but
  // its old id is no longer known.
  searchAll(*model);
  model->reveal(earlier);
  EXPECT_EQ(model->errorMessage.get(), CrossTabSearchModel::closedPaneMessage) << "an earlier search's result";
  model->reveal(model->results.get()[2]);
  EXPECT_EQ(model->errorMessage.get(), std::nullopt) << "a successful reveal clears the message";

  // The window gives up its panes while the fixture still holds the left one. The weak reference
  // therefore still locks, and it is the reveal itself that fails.
  first->setSurfaceTree(SurfaceTree());
  model->reveal(model->results.get()[0]);
  EXPECT_EQ(model->errorMessage.get(), CrossTabSearchModel::closedPaneMessage) << "a pane no window holds";
  // Drops the fixture's own reference as well, so that the lookup can find the pane gone; the user
  // gets the same message.
  left.reset();
  model->reveal(model->results.get()[0]);
  EXPECT_EQ(model->errorMessage.get(), CrossTabSearchModel::closedPaneMessage) << "a pane gone";
}

}  // namespace
}  // namespace vorlix
