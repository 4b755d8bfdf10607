/*
 * Applies built-in shapes to real split trees and checks the pane count, the place of the original
 * surface, the zoom and the undo steps. The fixture installs one undo manager for the controllers,
 * so each test can ask what was registered. Trees are copied before a change and compared
 * afterwards.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <memory>

#include "base/ExpiringUndoManager.h"
#include "bridge/SurfaceViewModel.h"
#include "terminal/splits/SplitLayoutShape.h"
#include "terminal/testing/TerminalWindows.h"
#include "terminal/windows/BaseTerminalController.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix {
namespace {

using testing::TerminalWindows;

std::size_t paneCount(const SurfaceTree& tree) {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& pane : tree) ++count;
  return count;
}

// The result of find is used unchecked, so the id must name a built-in layout.
const SplitLayoutShape& builtIn(std::string_view id) { return BuiltInLayout::find(id)->shape; }

struct ApplyLayoutPresetTest : ::testing::Test {
  ApplyLayoutPresetTest() { BaseTerminalController::installUndoManager(&undo); }
  // Runs before the members are destroyed. The undo manager goes before the windows, so it must be
  // uninstalled first, or closing windows could reach a dead one.
  ~ApplyLayoutPresetTest() override { BaseTerminalController::installUndoManager(nullptr); }

  TerminalWindows windows;
  ExpiringUndoManager undo;
};

TEST_F(ApplyLayoutPresetTest, AGridDividesOnlyTheFocusedPaneKeepingItsSurfaceTopLeft) {
  const auto controller = windows.open();
  const std::shared_ptr<SurfaceViewModel> first = controller->surfaceTree.get().surfaceAt(0);
  controller->applyLayoutPreset(builtIn("grid-2x2"));
  windows.queue.runUntilIdle();
  const SurfaceTree grid = controller->surfaceTree.get();
  EXPECT_EQ(paneCount(grid), 4U);
  EXPECT_EQ(grid.surfaceAt(0), first);
  EXPECT_EQ(SplitLayoutShape::capture(*grid.root()), builtIn("grid-2x2"));
  EXPECT_EQ(undo.undoActionName(), "Apply Layout");

  controller->applyLayoutPreset(builtIn("grid-2x2"));
  windows.queue.runUntilIdle();
  // The focused pane of four gives way to four: 4 - 1 + 4 = 7.
  EXPECT_EQ(paneCount(controller->surfaceTree.get()), 7U);
  EXPECT_EQ(controller->surfaceTree.get().surfaceAt(0), first);
  // The divided pane now fills places 0 to 3, which moves the old second pane from 1 to 4.
  EXPECT_EQ(controller->surfaceTree.get().surfaceAt(4), grid.surfaceAt(1));

  // Takes back the second preset only, so the first grid returns.
  undo.undo();
  windows.queue.runUntilIdle();
  EXPECT_EQ(controller->surfaceTree.get(), grid);
}

TEST_F(ApplyLayoutPresetTest, ApplyingClearsTheZoom) {
  const auto controller = windows.open();
  const std::shared_ptr<SurfaceViewModel> first = controller->surfaceTree.get().surfaceAt(0);
  ASSERT_NE(controller->newSplit(*first, SplitInsertDirection::right), nullptr);
  windows.queue.runUntilIdle();
  const SurfaceTree two = controller->surfaceTree.get();
  controller->setSurfaceTree(SurfaceTree(two.root(), two.root()->contains(*first)));
  // Focus is put on the first pane explicitly, since the shape divides whichever pane has it: 2 -
  // 1 + 2 = 3 panes.
  controller->focusedSurfaceDidChange(first);
  controller->applyLayoutPreset(builtIn("rows-2"));
  EXPECT_EQ(paneCount(controller->surfaceTree.get()), 3U);
  EXPECT_EQ(controller->surfaceTree.get().zoomed(), nullptr);
}

// A window whose layout is fixed, as the quick terminal's.
class FixedLayoutController final : public BaseTerminalController {
 public:
  using BaseTerminalController::BaseTerminalController;
  bool acceptsLayoutPresets() const override { return false; }
};

TEST_F(ApplyLayoutPresetTest, AFixedWindowAndAOnePaneShapeChangeNothingAndRegisterNoStep) {
  const auto pane = windows.pane();
  FixedLayoutController fixed(windows.app, std::nullopt, SurfaceTree(pane));
  fixed.focusedSurfaceDidChange(pane);
  // With a focused pane in place, the refusal below comes from acceptsLayoutPresets and not from
  // missing focus.
  ASSERT_EQ(fixed.focusedSurface(), pane);
  fixed.applyLayoutPreset(builtIn("columns-3"));

  const auto controller = windows.open();
  const SurfaceTree before = controller->surfaceTree.get();
  // A leaf shape would divide nothing, so it is turned away before a tree is built or an undo step
  // registered.
  controller->applyLayoutPreset(SplitLayoutShape::leaf());
  windows.queue.runUntilIdle();

  EXPECT_EQ(fixed.surfaceTree.get(), SurfaceTree(pane));
  EXPECT_EQ(controller->surfaceTree.get(), before);
  EXPECT_FALSE(undo.canUndo());
}

}  // namespace
}  // namespace vorlix
