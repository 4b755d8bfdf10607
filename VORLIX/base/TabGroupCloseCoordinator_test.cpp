/*
 * Drives a coordinator on a hand-advanced queue, so the debounce runs out exactly when a test says
 * so. Each request carries a callback that appends its name and scope to one list, which shows
 * both the answers and their order. In every test at least one tab stays silent, so all answers
 * are `tab`.
 */
#include "base/TabGroupCloseCoordinator.h"

#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/testing/ManualMainQueue.h"
#include "base/testing/TabGroupCloseCoordinatorOwner.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using CloseScope = TabGroupCloseCoordinator::CloseScope;
using testing::ManualMainQueue;

constexpr WindowId a{1}, b{2}, c{3};

// The story of the decisions, in the order they were made.
struct CloseCoordinatorTest : ::testing::Test {
  // The callback writes into the fixture, so the coordinator holding it must be gone, or have
  // answered, before the fixture goes.
  TabGroupCloseCoordinator::Decision recording(std::string name) {
    return [this, name = std::move(name)](CloseScope scope) {
      decided.push_back(name + (scope == CloseScope::tab ? "=tab" : "=window"));
    };
  }

  ManualMainQueue queue;
  std::vector<std::string> decided;
};

TEST_F(CloseCoordinatorTest, ARepeatedRequestReplacesTheEarlierCallback) {
  TabGroup group(a);
  ASSERT_TRUE(group.add(b, TabOrdering::above, a));
  TabGroupCloseCoordinator coordinator(queue);
  coordinator.requestClose(b, recording("first"));
  coordinator.requestClose(b, recording("second"));
  queue.advance(TabGroupCloseCoordinator::debounce);
  // "first" was overwritten and is never called; with one of two tabs asking, the timer decides.
  EXPECT_THAT(decided, ElementsAre("second=tab"));
}

TEST_F(CloseCoordinatorTest, RequestsLeftByAGroupThatWentAreDecidedAtTheNextRequest) {
  testing::TabGroupCloseCoordinatorOwner first(a, queue);
  auto group = std::make_unique<TabGroup>(a);
  ASSERT_TRUE(group->add(b, TabOrdering::above, a));
  TabGroupCloseCoordinator& coordinator = first.tabGroupCloseCoordinator();
  coordinator.requestClose(b, recording("b"));
  group.reset();
  // A new group at whatever address, whose first tab is again `a`.
  TabGroup next(a);
  ASSERT_TRUE(next.add(c, TabOrdering::above, a));
  coordinator.requestClose(c, recording("c"));
  // Answered inside the request for c, without any time passing; c itself begins a new wait.
  EXPECT_THAT(decided, ElementsAre("b=tab"));
  queue.advance(TabGroupCloseCoordinator::debounce);
  EXPECT_THAT(decided, ElementsAre("b=tab", "c=tab"));
}

TEST_F(CloseCoordinatorTest, ADecisionThatAsksAgainStartsANewCollection) {
  TabGroup group(a);
  ASSERT_TRUE(group.add(b, TabOrdering::above, a));
  ASSERT_TRUE(group.add(c, TabOrdering::above, b));
  TabGroupCloseCoordinator coordinator(queue);
  // Closing b's tab makes its neighbour ask too, from inside the decision.
  coordinator.requestClose(b, [&](CloseScope scope) {
    recording("b")(scope);
    // Runs while `finish` is still answering; the old requests were taken out beforehand, so c
    // enters an empty collection with its own timer.
    coordinator.requestClose(c, recording("c"));
  });
  coordinator.requestClose(a, recording("a"));
  queue.advance(TabGroupCloseCoordinator::debounce);
  // Two of three tabs asked, so the timer answers them, in window order rather than the order of
  // asking: a comes before b.
  EXPECT_THAT(decided, ElementsAre("a=tab", "b=tab"));
  queue.advance(TabGroupCloseCoordinator::debounce);
  EXPECT_THAT(decided, ElementsAre("a=tab", "b=tab", "c=tab"));
}

TEST_F(CloseCoordinatorTest, DestructionDecidesWhatIsCollectedAsTabsAndLeavesNoTimer) {
  TabGroup group(a);
  ASSERT_TRUE(group.add(b, TabOrdering::above, a));
  {
    TabGroupCloseCoordinator coordinator(queue);
    coordinator.requestClose(a, recording("a"));
  }
  EXPECT_THAT(decided, ElementsAre("a=tab"));
  // No timer is left that could call into the destroyed coordinator.
  EXPECT_FALSE(queue.advanceToNextTimer());
  {
    // With nothing collected, destruction adds no decision.
    TabGroupCloseCoordinator idle(queue);
  }
  EXPECT_THAT(decided, ElementsAre("a=tab"));
}

}  // namespace
}  // namespace vorlix
