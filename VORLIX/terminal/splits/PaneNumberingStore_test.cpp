/*
 * Opens terminal windows with a chosen number of panes, joins them as tabs and reads their numbers
 * through a store of the fixture's own. The queue is run by hand, which lets the tests look at the
 * cache between a notice and the invalidation it queues. Badges are checked through
 * paneBadgeNumber on the same store.
 */
#include "terminal/splits/PaneNumberingStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string_view>

#include "base/AppEvent.h"
#include "base/NotificationCenter.h"
#include "bridge/SurfaceViewModel.h"
#include "platform/WindowSystem.h"
#include "terminal/splits/PaneOverlays.h"
#include "terminal/testing/TerminalWindows.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

class PaneNumberingStoreTest : public ::testing::Test {
 protected:
  // A loaded window whose tree is `count` panes side by side.
  std::shared_ptr<TerminalController> openWithPanes(int count) {
    SurfaceTree tree(windows.pane());
    // Each new pane goes to the right of the last leaf so far, so leaf order is the order of
    // creation.
    for (int i = 1; i < count; ++i) {
      tree = *tree.insert(windows.pane(), *tree.surfaceAt(static_cast<std::size_t>(i - 1)), SplitInsertDirection::right);
    }
    auto controller = windows.open(std::nullopt, tree);
    // Finishes the work that opening queued, invalidations included, before a test looks at the
    // store.
    windows.queue.runUntilIdle();
    return controller;
  }
  PlatformWindow& windowOf(const BaseTerminalController& controller) { return *windows.viewOf(controller); }
  void addTab(const BaseTerminalController& to, const BaseTerminalController& tab) {
    ASSERT_TRUE(windows.viewOf(to)->addTabbedWindow(*windows.viewOf(tab), TabOrdering::above));
  }
  // The numbers of a controller's panes in leaf order.
  std::vector<int> numbersOf(const BaseTerminalController& controller) {
    const PaneNumberingStore::Numbering& numbers = store.numbers(windowOf(controller));
    std::vector<int> found;
    // A pane without a number makes `at` throw, which fails the test.
    for (const auto& pane : controller.surfaceTree.get()) found.push_back(numbers.at(pane.get()));
    return found;
  }

  testing::TerminalWindows windows;
  // Separate from the shared store, and declared after `windows` so that it is destroyed first.
  PaneNumberingStore store;
};

TEST_F(PaneNumberingStoreTest, NumbersEveryPaneOfATabGroupInTabThenLeafOrder) {
  const auto a = openWithPanes(2);
  const auto b = openWithPanes(3);
  addTab(*a, *b);
  EXPECT_THAT(numbersOf(*a), ElementsAre(1, 2));
  // Looked up from the second tab, yet counting starts in the first, whose two panes take 1 and 2.
  EXPECT_THAT(numbersOf(*b), ElementsAre(3, 4, 5));
  // Leaf index 1 is the second pane of the second tab: 2 panes before the tab, plus 2.
  EXPECT_EQ(paneBadgeNumber(store, *b->surfaceTree.get().surfaceAt(1)), 4);
}

TEST_F(PaneNumberingStoreTest, BadgesAPaneOnlyWhenItsGroupHoldsMoreThanOne) {
  const auto alone = openWithPanes(1);
  EXPECT_EQ(paneBadgeNumber(store, *alone->surfaceTree.get().surfaceAt(0)), std::nullopt);

  const auto first = openWithPanes(1);
  const auto second = openWithPanes(1);
  // Each window still has a single pane; it is the group's total of two that brings the badges.
  addTab(*first, *second);
  EXPECT_EQ(paneBadgeNumber(store, *first->surfaceTree.get().surfaceAt(0)), 1);
  EXPECT_EQ(paneBadgeNumber(store, *second->surfaceTree.get().surfaceAt(0)), 2);
  // A pane that was put in no window gets no badge.
  EXPECT_EQ(paneBadgeNumber(store, *windows.pane()), std::nullopt);
}

TEST_F(PaneNumberingStoreTest, EachNoticeEmptiesTheCacheOnTheNextTurn) {
  const auto a = openWithPanes(1);
  const auto b = openWithPanes(1);
  const std::string_view notices[] = {
      WindowSystem::windowDidBecomeKey,
      WindowSystem::windowWillClose,
      rawValue(AppEvent::vorlixFocusedSurfaceChanged),
      rawValue(AppEvent::vorlixSurfaceTreeChanged),
  };
  for (const std::string_view notice : notices) {
    // The previous pass left the two windows joined; each pass starts with them apart.
    if (b->window()->tabGroup() != nullptr) b->window()->removeFromTabGroup();
    // Drops the joined numbering as well, so that the next lookup caches window `a` alone, with
    // one pane.
    store.invalidate();
    EXPECT_THAT(store.numbers(windowOf(*a)), ::testing::SizeIs(1)) << notice;
    addTab(*a, *b);
    // Read after the tab is added and before the notice, so the difference below covers the turn
    // still to run.
    const int before = store.generation.get();
    NotificationCenter::shared().post(notice);
    // Still the cached numbering of the lone window.
    EXPECT_THAT(store.numbers(windowOf(*a)), ::testing::SizeIs(1)) << notice;
    // Posting the notice has changed nothing yet: the lookup above found the old entry under `a`,
    // which is also the new group's first window.
    EXPECT_EQ(store.generation.get(), before) << notice;
    windows.queue.runUntilIdle();
    // A single step shows that one invalidation ran in this turn.
    EXPECT_EQ(store.generation.get(), before + 1) << notice;
    EXPECT_THAT(store.numbers(windowOf(*a)), ::testing::SizeIs(2)) << notice;
    // `a` comes first in the group with one pane, so the pane of `b` takes 2.
    EXPECT_THAT(numbersOf(*b), ElementsAre(2)) << notice;
  }
}

// Under the address sanitizer: a queued invalidation must not reach a store
// that is gone.
TEST_F(PaneNumberingStoreTest, AStoreThatWentIgnoresTheInvalidationsItQueued) {
  const auto a = openWithPanes(1);
  auto other = std::make_unique<PaneNumberingStore>();
  NotificationCenter::shared().post(rawValue(AppEvent::vorlixSurfaceTreeChanged));
  // Its observers go with it, but the turn the notice queued is still waiting and runs below.
  other.reset();
  windows.queue.runUntilIdle();
  // The fixture's store had the same notice and still answers.
  EXPECT_THAT(store.numbers(windowOf(*a)), ::testing::SizeIs(1));
}

}  // namespace
}  // namespace vorlix
