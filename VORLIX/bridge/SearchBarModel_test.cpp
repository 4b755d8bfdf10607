/*
 * Checks the counter text and the corner snapping as plain functions, then the bar itself over a
 * real pane. The fixture records the three ways the bar acts outward: binding actions the pane
 * performs, focus asked of its port, and calls of the close callback. Work put on the main queue
 * runs only when a test drains it, which lets a test look at the state before and after a turn.
 */
#include "bridge/SearchBarModel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"
#include "bridge/ActionNames.h"
#include "bridge/SearchHistory.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/testing/CoreForTests.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::ManualMainQueue;
using testing::TemporaryFolder;

TEST(SearchCounter, ShowsTheSelectedMatchOfTheTotalAsFarAsKnown) {
  EXPECT_EQ(searchCounterText(0, 5), "1/5");
  EXPECT_EQ(searchCounterText(2, std::nullopt), "3/?");
  EXPECT_EQ(searchCounterText(std::nullopt, 3), "-/3");
  EXPECT_EQ(searchCounterText(std::nullopt, std::nullopt), std::nullopt);
  // The last match has index 11, so the counter ends at the total.
  EXPECT_EQ(searchCounterText(11, 12), "12/12");
}

TEST(SearchCorner, ADragEndSnapsToTheCornerOfTheBarsCentre) {
  const Size pane{1000, 600};
  const Size bar{300, 40};
  // Top right, the centre starts at x 842: 600 left ends at 242, 300 at 542.
  EXPECT_EQ(snappedCorner(SearchCorner::topRight, bar, pane, {-600, 0}, 8), SearchCorner::topLeft);
  EXPECT_EQ(snappedCorner(SearchCorner::topRight, bar, pane, {-300, 0}, 8), SearchCorner::topRight);
  // The centre starts at y 28; on the middle line it goes down.
  EXPECT_EQ(snappedCorner(SearchCorner::topRight, bar, pane, {0, 272}, 8), SearchCorner::bottomRight);
  // 28 + 271.9 is 299.9, just short of the middle line at 300.
  EXPECT_EQ(snappedCorner(SearchCorner::topRight, bar, pane, {0, 271.9}, 8), SearchCorner::topRight);
  // And on the vertical middle line it goes right.
  EXPECT_EQ(snappedCorner(SearchCorner::bottomLeft, bar, pane, {500 - 158, 0}, 8), SearchCorner::bottomRight);
  // The centre goes from 842, 572 to 142, 72, so both sides change in one drag.
  EXPECT_EQ(snappedCorner(SearchCorner::bottomRight, bar, pane, {-700, -500}, 8), SearchCorner::topLeft);
}

// Puts each needle in front, keeping the newest-first order that entries() promises. Repeated
// needles are kept, so a test sees each call of record.
class RecordedHistory final : public SearchHistory {
 public:
  std::vector<std::string> entries() const override { return recorded; }
  void record(std::string_view needle) override { recorded.emplace(recorded.begin(), needle); }
  void clear() override { recorded.clear(); }
  std::vector<std::string> recorded;
};

// Reports a window at all times and counts the requests for focus.
class RecordingPort final : public FocusPort {
 public:
  bool hasWindow() const override { return true; }
  void makeFirstResponder() override { ++focused; }
  void resignFirstResponder() override {}
  int focused = 0;
};

// A bar over a pane running a shell, recording what it does.
class SearchBar : public ::testing::Test {
 protected:
  void SetUp() override {
    SurfaceConfiguration configuration;
    configuration.command = "sleep 1000";
    pane = SurfaceViewModel::create(*app, configuration);
    ASSERT_NE(pane->surface(), nullptr);
    pane->focusPort = port;
    pane->setSearchState(search);
    // Drained before the recording of actions is connected, so that what creating the pane queued
    // does not show up in `actions`.
    queue.runUntilIdle();
    performed = pane->bindingActionPerformed.connect([this](const std::string& action) { actions.push_back(action); });
    SearchHistory::install(&history);
    bar = std::make_unique<SearchBarModel>(pane, search, [this] { ++closed; });
  }
  void TearDown() override {
    // The registration is a bare pointer to the fixture's `history`, so it is taken back before
    // that member goes.
    SearchHistory::install(nullptr);
    bar.reset();
    pane.reset();
    // Runs what the destruction of the bar and the pane queued, while the queue and the app still
    // exist.
    queue.runUntilIdle();
  }

  // Members are built in this order and destroyed in reverse: the queue is there before the app is
  // made and outlasts it, and `folder` must come before `app`, which is made from it.
  ManualMainQueue queue;
  TemporaryFolder folder;
  std::shared_ptr<App> app = testing::makeApp(folder, "");
  std::shared_ptr<SurfaceViewModel> pane;
  std::shared_ptr<SearchState> search = std::make_shared<SearchState>();
  std::shared_ptr<RecordingPort> port = std::make_shared<RecordingPort>();
  int closed = 0;
  std::unique_ptr<SearchBarModel> bar;
  RecordedHistory history;
  std::vector<std::string> actions;
  Connection performed;
};

TEST_F(SearchBar, EscapeFocusesThePaneWhileThereIsANeedleAndClosesWithout) {
  search->needle.set("needle");
  bar->escape();
  queue.runUntilIdle();
  EXPECT_EQ(port->focused, 1);
  EXPECT_EQ(closed, 0);
  search->needle.set("");
  bar->escape();
  queue.runUntilIdle();
  EXPECT_EQ(closed, 1);
  // Still 1 from the first Escape: closing does not ask for the focus as well.
  EXPECT_EQ(port->focused, 1);
}

TEST_F(SearchBar, ReturnGoesNextShiftReturnPreviousAndEachRecordsTheNeedle) {
  search->needle.set("first");
  bar->submit(false);
  search->needle.set("second");
  bar->submit(true);
  // Each needle's search comes before its navigation, so Return pressed right after typing steps
  // through the matches of the new text.
  EXPECT_THAT(actions, ElementsAre("search:first", "navigate_search:next", "search:second",
                                   "navigate_search:previous"));
  EXPECT_THAT(history.recorded, ElementsAre("second", "first"));
  // The buttons record nothing.
  actions.clear();
  bar->next();
  bar->previous();
  EXPECT_THAT(actions, ElementsAre("navigate_search:next", "navigate_search:previous"));
  EXPECT_THAT(history.recorded, ElementsAre("second", "first"));
}

TEST_F(SearchBar, WithoutAHistoryReturnStillNavigates) {
  // Takes back the history SetUp installed, so submit finds null and skips the recording.
  SearchHistory::install(nullptr);
  bar->submit(false);
  // No needle was set, so no search action comes before the navigation.
  EXPECT_THAT(actions, ElementsAre("navigate_search:next"));
}

TEST_F(SearchBar, OnlyAFocusNoticeOfItsOwnPaneFocusesTheFieldOnTheNextTurn) {
  int requests = 0;
  const Connection focus = bar->focusRequested.connect([&] { ++requests; });
  // Only its address matters: a sender that is not the pane.
  const int other = 0;
  NotificationCenter::shared().post(Notifications::searchFocus, &other);
  NotificationCenter::shared().post(Notifications::searchFocus, nullptr);
  queue.runUntilIdle();
  EXPECT_EQ(requests, 0);
  NotificationCenter::shared().post(Notifications::searchFocus, pane.get());
  EXPECT_EQ(requests, 0) << "not within the post";
  queue.runUntilIdle();
  EXPECT_EQ(requests, 1);
  // A bar gone before its turn asks nothing.
  NotificationCenter::shared().post(Notifications::searchFocus, pane.get());
  bar.reset();
  queue.runUntilIdle();
  EXPECT_EQ(requests, 1);
}

TEST_F(SearchBar, ADragMovesTheBarAndItsEndSnapsWithTheOffsetBackToZero) {
  EXPECT_EQ(bar->corner(), SearchCorner::topRight);
  // Snapping reads the stored size, so it has to be set before the drag ends.
  bar->setBarSize({300, 40});
  bar->dragChanged({-600, 10});
  EXPECT_EQ(bar->dragOffset(), (Point{-600, 10}));
  // The centre goes from 842, 28 to 242, 38: left of 500 and above 300, hence top left.
  bar->dragEnded({-600, 10}, {1000, 600});
  EXPECT_EQ(bar->corner(), SearchCorner::topLeft);
  EXPECT_EQ(bar->dragOffset(), (Point{}));
  // Moving the bar performs no binding action on the pane.
  EXPECT_THAT(actions, IsEmpty());
}

}  // namespace
}  // namespace vorlix
