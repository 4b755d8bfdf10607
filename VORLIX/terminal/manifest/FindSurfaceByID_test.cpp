/*
 * Follows two panes of one split window from opening to closing, checking both the lookup by id
 * and the references that the manifest store puts on their events.
 */
#include "terminal/manifest/FindSurfaceByID.h"

#include <gtest/gtest.h>

#include "bridge/SurfaceViewModel.h"
#include "terminal/manifest/SurfaceManifestStore.h"
#include "terminal/testing/TerminalWindows.h"

namespace vorlix {
namespace {

TEST(FindSurfaceByID, FindsPanesInWindowTreesAndTheirEventsNameTheWindowsFocusedPane) {
  testing::TerminalWindows windows;
  const SurfaceTree split(
      SurfaceTree::Node::makeSplit(SplitDirection::horizontal, 0.5, SurfaceTree::Node::makeLeaf(windows.pane()),
                                   SurfaceTree::Node::makeLeaf(windows.pane())),
      nullptr);
  const std::shared_ptr<TerminalController> controller = windows.open(std::nullopt, split);
  const std::shared_ptr<SurfaceViewModel> left = split.surfaceAt(0);
  const std::shared_ptr<SurfaceViewModel> right = split.surfaceAt(1);
  // A live pane that was put in no window, so the lookup has to miss it.
  const std::shared_ptr<SurfaceViewModel> outside = windows.pane();
  EXPECT_EQ(findSurfaceByID(right->id), right);
  EXPECT_EQ(findSurfaceByID(outside->id), nullptr);
  EXPECT_EQ(findSurfaceByID(UUID()), nullptr);

  const SurfaceManifestStore store;
  // The event's tab is the focused pane's id, not that of the pane the event is about; without a
  // focused pane it is empty.
  controller->focusedSurfaceDidChange(left);
  EXPECT_EQ(store.eventRefs(right->id), (TerminalEventRefs{.tab = left->id, .surface = right->id}));
  controller->focusedSurfaceDidChange(nullptr);
  EXPECT_EQ(store.eventRefs(right->id), (TerminalEventRefs{.tab = std::nullopt, .surface = right->id}));

  windows.viewOf(*controller)->close();
  // Runs whatever the close left queued before looking again.
  windows.queue.runUntilIdle();
  // The split and this pointer still hold the pane, so it is the window's absence that hides it.
  EXPECT_EQ(findSurfaceByID(right->id), nullptr);
  EXPECT_EQ(store.eventRefs(right->id), (TerminalEventRefs{.tab = std::nullopt, .surface = right->id}));
}

}  // namespace
}  // namespace vorlix
