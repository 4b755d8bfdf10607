/*
 * Exercises a tab drag from beginDrag to its end, with two frames of five and three pages, their
 * list states and a manual main queue. Row delegates mark a target and commit a drop, strip
 * delegates only start and stop scrolling, and the controller decides whether the drag belongs to
 * the host's frame. Ends are queued by the mouse release, so those tests must run the queue before
 * they look at the result. The last table checks the scroll step alone.
 */
#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "base/testing/ManualMainQueue.h"
#include "terminal/sidebar/TabAutoScrollEdgeDelegate.h"
#include "terminal/sidebar/TabDragController.h"
#include "terminal/sidebar/TabDragState.h"
#include "terminal/sidebar/TabRowDropDelegate.h"
#include "terminal/testing/TabDragFrames.h"

namespace vorlix {
namespace {

using Commits = std::vector<std::pair<int, int>>;

struct TabDragTest : ::testing::Test {
  TabDragTest() {
    // Counts the ends posted to this center, whichever controller posts them, and checks that they
    // carry no sender.
    center.addObserver(TabDragController::didEnd, nullptr, [this](const Notification& note) {
      EXPECT_EQ(note.sender, nullptr);
      ++ends;
    });
  }

  bool marksCleared(std::size_t list) const {
    return !frames.state(list).dropIndex.get() && !frames.state(list).dragId.get();
  }

  testing::ManualMainQueue queue;
  NotificationCenter center;
  // Comes after the queue and the center, so both are constructed before it and destroyed after
  // it.
  testing::TabDragFrames frames{std::vector{5, 3}, center};
  int ends = 0;
};

TEST_F(TabDragTest, ADropCommitsTheDraggedPagesFrameIndexAndTheTargetsDisplayedIndex) {
  struct Case {
    const char* what;
    std::size_t page;
    int target;
  };
  // The page is its index in the frame and the target is a displayed index. A filtered list lets
  // them differ: page 3 may be the first row shown, and after two shown rows the end zone is 2,
  // not 5.
  const Case cases[] = {
      {"its own row", 2, 2},
      {"its own row, shown first of a filtered list", 3, 0},
      {"a row above it", 4, 1},
      {"the end zone after five rows", 1, 5},
      {"the end zone after two of five rows shown", 0, 2},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    // New frames for each case keep the commits of one case out of the next.
    testing::TabDragFrames fresh(std::vector{5}, center);
    ASSERT_TRUE(fresh.begin(0, test.page));
    TabRowDropDelegate row = fresh.row(0, test.target);
    EXPECT_TRUE(row.validateDrop());
    EXPECT_EQ(row.dropUpdated(), TabDropProposal::move);
    row.dropEntered();
    EXPECT_EQ(fresh.state(0).dropIndex.get(), test.target);
    EXPECT_TRUE(row.performDrop());
    EXPECT_EQ(fresh.commits(0), (Commits{{static_cast<int>(test.page), test.target}}));
    EXPECT_FALSE(fresh.state(0).dropIndex.get());
    EXPECT_FALSE(fresh.state(0).dragId.get());
  }
}

TEST_F(TabDragTest, MovingFromRowThreeToRowFourEndsOnFourWhicheverCallComesFirst) {
  for (const bool exitFirst : {true, false}) {
    SCOPED_TRACE(exitFirst ? "exit, then enter" : "enter, then exit");
    ASSERT_TRUE(frames.begin(0, 0));
    TabRowDropDelegate three = frames.row(0, 3);
    TabRowDropDelegate four = frames.row(0, 4);
    three.dropEntered();
    if (exitFirst) {
      three.dropExited();
      EXPECT_FALSE(frames.state(0).dropIndex.get());
      four.dropEntered();
    } else {
      four.dropEntered();
      // The late exit of row three must not wipe the mark row four has just set, so an exit may
      // clear only its own index.
      three.dropExited();
    }
    EXPECT_EQ(frames.state(0).dropIndex.get(), 4);
    // Clears the marks by hand, since no drop or release ends this round's drag.
    frames.state(0).clear();
  }
}

TEST_F(TabDragTest, ADragFromAnotherFramesListIsRefusedEverywhereAndMarksNothing) {
  ASSERT_TRUE(frames.begin(1, 0));
  // The first row, a middle row and the end zone behind the five rows.
  for (const int target : {0, 2, 5}) {
    TabRowDropDelegate row = frames.row(0, target);
    EXPECT_FALSE(row.validateDrop());
    EXPECT_EQ(row.dropUpdated(), TabDropProposal::cancel);
    row.dropEntered();
    EXPECT_FALSE(frames.state(0).dropIndex.get());
    EXPECT_FALSE(row.performDrop());
  }
  EXPECT_TRUE(frames.commits(0).empty());
  // Counts runs of the enter callback, which a refused drag must not reach.
  int timers = 0;
  const TabAutoScrollEdgeDelegate edge = frames.edge(0, [&] { ++timers; }, [] {});
  EXPECT_FALSE(edge.validateDrop());
  edge.dropEntered();
  EXPECT_EQ(edge.dropUpdated(), TabDropProposal::cancel);
  EXPECT_EQ(timers, 0);
  // The drag's own list is not touched by the other list's targets.
  EXPECT_EQ(frames.state(1).dragId.get(), frames.page(1, 0));
}

TEST_F(TabDragTest, AStripStartsItsTimerForAnAcceptedDragAndStopsOnLeavingOrADropItNeverTakes) {
  ASSERT_TRUE(frames.begin(0, 1));
  std::vector<std::string> calls;
  const TabAutoScrollEdgeDelegate edge = frames.edge(0, [&] { calls.push_back("start"); }, [&] { calls.push_back("stop"); });
  EXPECT_TRUE(edge.validateDrop());
  edge.dropEntered();
  EXPECT_EQ(edge.dropUpdated(), TabDropProposal::cancel);
  edge.dropExited();
  edge.dropEntered();
  // The refused drop reports the exit itself, which gives the second "stop" without a call to
  // dropExited here.
  EXPECT_FALSE(edge.performDrop());
  EXPECT_EQ(calls, (std::vector<std::string>{"start", "stop", "start", "stop"}));
  EXPECT_EQ(frames.state(0).dragId.get(), frames.page(0, 1)) << "a strip leaves the list's marks alone";
}

TEST_F(TabDragTest, APageThatLeftItsFrameOrWentBeforeTheDropCommitsNothingAndStillClearsTheMarks) {
  struct Case {
    const char* what;
    void (*leave)(testing::TabDragFrames&, WindowId);
  };
  // The two ways to fail the host check: the page's group is another one, or it has none.
  const Case cases[] = {
      {"moved into the other frame",
       [](testing::TabDragFrames& frames, WindowId page) {
         frames.frame(0).remove(page);
         frames.frame(1).add(page, TabOrdering::above, frames.page(1, 0));
       }},
      {"closed", [](testing::TabDragFrames& frames, WindowId page) { frames.frame(0).remove(page); }},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    testing::TabDragFrames fresh(std::vector{4, 2}, center);
    ASSERT_TRUE(fresh.begin(0, 2));
    TabRowDropDelegate row = fresh.row(0, 0);
    row.dropEntered();
    ASSERT_EQ(fresh.state(0).dropIndex.get(), 0);
    // The page leaves after the row has accepted and marked the drag, so the drop must look up its
    // group afresh and not rely on the earlier answer.
    test.leave(fresh, fresh.page(0, 2));
    EXPECT_FALSE(row.validateDrop());
    EXPECT_FALSE(row.performDrop());
    EXPECT_TRUE(fresh.commits(0).empty());
    EXPECT_FALSE(fresh.state(0).dropIndex.get());
    EXPECT_FALSE(fresh.state(0).dragId.get());
  }
}

TEST_F(TabDragTest, AListWithoutAFrameTakesNoDrop) {
  ASSERT_TRUE(frames.begin(0, 0));
  TabRowDropDelegate row = frames.row(0, 1);
  // The function is set but names no group, so the drag is refused before the page's own group is
  // looked up.
  row.hostTabGroup = [] { return static_cast<const TabGroup*>(nullptr); };
  EXPECT_FALSE(row.validateDrop());
  EXPECT_FALSE(row.performDrop());
  EXPECT_TRUE(frames.commits(0).empty());
  EXPECT_TRUE(marksCleared(0));
}

TEST_F(TabDragTest, ARowWhosePageIsNotFoundStartsNoDrag) {
  // Five pages have the indices 0 to 4, so 5 finds none.
  EXPECT_FALSE(frames.begin(0, 5));
  EXPECT_FALSE(frames.controller.draggingWindow());
  EXPECT_FALSE(frames.controller.hasEndMonitor());
  EXPECT_TRUE(marksCleared(0));
}

TEST_F(TabDragTest, AReleaseOutsideEveryTargetClearsEveryListOnTheNextTurnThroughTheEndNotification) {
  ASSERT_TRUE(frames.begin(0, 3));
  frames.row(0, 1).dropEntered();
  // A mark set by hand in the list the drag never entered shows that the end notification reaches
  // each list, not just the source.
  frames.state(1).dropIndex.set(2);
  frames.controller.leftMouseUp();
  EXPECT_EQ(frames.state(0).dragId.get(), frames.page(0, 3)) << "the end waits for a turn of the main queue";
  EXPECT_EQ(ends, 0);
  queue.runUntilIdle();
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(marksCleared(0));
  EXPECT_TRUE(marksCleared(1));
  EXPECT_FALSE(frames.controller.draggingWindow());
  EXPECT_FALSE(frames.controller.hasEndMonitor());
  frames.controller.leftMouseUp();
  queue.runUntilIdle();
  EXPECT_EQ(ends, 1) << "a release with no drag under way ends nothing";
}

TEST_F(TabDragTest, ANewDragWhileAMonitorIsInstalledReplacesItSoOneReleaseEndsOnce) {
  ASSERT_TRUE(frames.begin(0, 0));
  // No release comes between the two drags, so the second must take over both the page and the
  // monitor.
  ASSERT_TRUE(frames.begin(1, 2));
  EXPECT_EQ(frames.controller.draggingWindow(), frames.page(1, 2));
  EXPECT_TRUE(frames.controller.hasEndMonitor());
  frames.controller.leftMouseUp();
  queue.runUntilIdle();
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(frames.controller.draggingWindow());
}

TEST_F(TabDragTest, AQueuedEndOfAControllerThatIsGoneDoesNothing) {
  {
    TabDragController gone(center);
    gone.beginDrag(frames.page(0, 0));
    // The end is queued while the controller lives and runs after the block has destroyed it; its
    // weak pointer then locks to null.
    gone.leftMouseUp();
  }
  queue.runUntilIdle();
  EXPECT_EQ(ends, 0);
}

TEST(TabScrollStep, MovesFourPointsATickBetweenTheTopAndTheLargestOffset) {
  using enum TabScrollDirection;
  struct Case {
    const char* what;
    TabScrollDirection direction;
    double offset, document, clip, expected;
  };
  // Near an edge the step is cut short: 2.5 - 4 is -1.5 and becomes 0, and 698 + 4 is 702 and
  // becomes 700, the document's 1000 less the clip's 300.
  const Case cases[] = {
      {"up in the middle", up, 100, 1000, 300, 96},
      {"down in the middle", down, 100, 1000, 300, 104},
      {"up at the top", up, 0, 1000, 300, 0},
      {"up near the top", up, 2.5, 1000, 300, 0},
      {"down at the bottom", down, 700, 1000, 300, 700},
      {"down near the bottom", down, 698, 1000, 300, 700},
      {"down in content shorter than the view", down, 0, 200, 300, 0},
      {"up in content shorter than the view", up, 0, 200, 300, 0},
      {"down in content as tall as the view", down, 0, 300, 300, 0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    EXPECT_EQ(scrollStep(test.direction, test.offset, test.document, test.clip), test.expected);
  }
}

}  // namespace
}  // namespace vorlix
