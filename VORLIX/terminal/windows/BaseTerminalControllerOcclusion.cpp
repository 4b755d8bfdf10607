// A hidden window stops its panes' rendering; a background tab hidden for
// long gives their spare scrollback memory back.

#include <nimbrel/nimbrel.h>

#include <cstdint>

#include "base/Logger.h"
#include "base/MainQueue.h"
#include "bridge/SurfaceViewModel.h"
#include "terminal/windows/BaseTerminalController.h"

namespace vorlix {
namespace {

constexpr Logger prune_log{"ScrollbackPrune"};
// What each surface keeps of its spare memory.
constexpr std::uint64_t reclaim_threshold = 16 * 1024 * 1024;

}  // namespace

// A controller without a window counts as hidden. Becoming visible also drops a pending prune, so
// a tab selected in time keeps its memory.
void BaseTerminalController::windowDidChangeOcclusionState() {
  const bool visible = window_ != nullptr && window_->isOcclusionVisible();
  for (const std::shared_ptr<SurfaceViewModel>& pane : surfaceTree.get()) pane->setVisible(visible);
  if (isFrontTab.get() != visible) isFrontTab.set(visible);
  if (visible) {
    cancelScrollbackPrune();
  } else {
    scheduleScrollbackPrune();
  }
}

// A lone window, or a group with fewer than two tabs, has no background tab however well it is
// covered.
bool BaseTerminalController::isBackgroundTab() const {
  if (window_ == nullptr) return false;
  const TabGroup* const group = window_->tabGroup();
  if (group == nullptr || group->windows().size() < 2) return false;
  return group->selectedWindow() != window_->id();
}

void BaseTerminalController::scheduleScrollbackPrune() {
  if (!isBackgroundTab()) return;
  // Cancelling first keeps at most one prune pending and restarts the full delay.
  cancelScrollbackPrune();
  // The weak pointer keeps the waiting task from holding a closed controller alive.
  pendingScrollbackPrune = MainQueue::shared().postAfter(scrollbackPruneDelay, [weak = weak_from_this()] {
    if (const std::shared_ptr<BaseTerminalController> self = weak.lock()) self->reclaimMemory();
  });
}

void BaseTerminalController::cancelScrollbackPrune() {
  if (pendingScrollbackPrune) MainQueue::shared().cancel(*pendingScrollbackPrune);
  pendingScrollbackPrune.reset();
}

// The pending id is cleared first because its task has now run. The tab is checked again, since it
// may have been selected or left its group during the delay.
void BaseTerminalController::reclaimMemory() {
  pendingScrollbackPrune.reset();
  if (!isBackgroundTab()) return;
  std::uint64_t released = 0;
  long asked = 0;
  for (const std::shared_ptr<SurfaceViewModel>& pane : surfaceTree.get()) {
    const nimbrel_surface_t surface = pane->surface();
    // A pane without a surface is left out of the logged count as well.
    if (surface == nullptr) continue;
    released += nimbrel_surface_reclaim_memory(surface, reclaim_threshold);
    ++asked;
  }
  if (released > 0) prune_log.info("reclaimed {} bytes across {} surface(s)", released, asked);
}

}  // namespace vorlix
