/*
 * Divides the focused pane into a preset shape, creating surfaces for the added places and
 * installing the new tree as one undoable step.
 */
#include <memory>

#include "base/Logger.h"
#include "bridge/SurfaceViewModel.h"
#include "terminal/splits/SplitLayoutShape.h"
#include "terminal/windows/BaseTerminalController.h"

namespace vorlix {

namespace {

constexpr Logger layout_log{"nimbrel"};

}  // namespace

void BaseTerminalController::applyLayoutPreset(const SplitLayoutShape& shape) {
  const std::shared_ptr<SurfaceViewModel> focused = focused_surface_;
  if (!acceptsLayoutPresets() || focused == nullptr || shape.isLeaf() || !hasCore()) return;
  const auto applied = applyLayoutShape<SurfaceViewModel>(
      surfaceTree.get(), focused, shape, [this] { return SurfaceViewModel::create(*nimbrel_, std::nullopt); });
  // An empty outer result ends quietly; an empty inner one means the focused pane was not in the
  // tree, and is logged.
  if (!applied) return;
  if (!*applied) {
    layout_log.error("failed to apply split layout: {}", "the pane is not in the tree");
    return;
  }
  replaceSurfaceTree(std::move(**applied), focused, focused, "Apply Layout");
}

}  // namespace vorlix
