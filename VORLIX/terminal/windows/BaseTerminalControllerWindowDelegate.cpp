// The controller's answers to its window: whether it may close, the clean-up
// when it does, focus repair on key changes, and the frame it remembers.

#include <memory>
#include <utility>

#include "base/ExpiringUndoManager.h"
#include "base/Interaction.h"
#include "base/MainQueue.h"
#include "base/NotificationCenter.h"
#include "base/Task.h"
#include "bridge/FocusHandOver.h"
#include "bridge/SurfaceViewModel.h"
#include "terminal/windows/BaseTerminalController.h"
#include "terminal/windows/TerminalCoreLifecycle.h"

namespace vorlix {
namespace {

bool asksBeforeClosing(const SurfaceViewModel& pane) {
  const nimbrel_surface_t surface = pane.surface();
  return surface != nullptr && nimbrel_surface_needs_confirm_quit(surface);
}

Task<void> closeWindowWhenConfirmed(std::weak_ptr<BaseTerminalController> weak, SheetQuestion question) {
  const int answer = co_await Interaction::shared().sheet(std::move(question));
  const std::shared_ptr<BaseTerminalController> self = weak.lock();
  if (self == nullptr) co_return;
  self->alert.reset();
  // Closed directly, so the window is not asked again.
  if (answer == 0 && self->window() != nullptr) self->window()->close();
}

}  // namespace

bool BaseTerminalController::shouldCloseWindow() {
  if (window_ == nullptr || surfaceTree.get().isEmpty()) return true;
  if (alert) return false;
  for (const std::shared_ptr<SurfaceViewModel>& pane : surfaceTree.get()) {
    if (!asksBeforeClosing(*pane)) continue;
    SheetQuestion question("Close Terminal?",
                           "The terminal still has a running process. If you close the terminal the process will be "
                           "killed.",
                           {"Close", "Cancel"}, window_->id());
    alert = question;
    static_cast<void>(spawn(closeWindowWhenConfirmed(weak_from_this(), std::move(question))));
    return false;
  }
  return true;
}

void BaseTerminalController::windowWillClose() {
  if (window_ == nullptr) return;
  cancelScrollbackPrune();
  if (bell.get()) {
    bell.set(false);
    tree_bell_ = false;
    UserInfo info;
    info.set(std::string(hasBell), false);
    NotificationCenter::shared().post(bellDidChange, static_cast<const BaseTerminalController*>(this), info);
  }
  // The window frees its content itself once it is gone.
  if (ExpiringUndoManager* const manager = undoManager()) {
    manager->removeAllActions(static_cast<const BaseTerminalController*>(this));
  }
  window_ = nullptr;
  // A closed window keeps its tree for undo, but its panes left every
  // window: they lose their add-ons now.
  std::erase(liveControllers(), this);
  syncPaneAddOns(SurfaceTree());
}

void BaseTerminalController::windowDidBecomeKey() {
  // A window whose focus went nowhere gives it back to its pane.
  if (window_ != nullptr && !window_->hasFocusedView() && focused_surface_ != nullptr) {
    MainQueue::shared().post([pane = focused_surface_] { focusSurfaceView(pane); });
  }
  MainQueue::shared().post([weak = weak_from_this()] {
    if (const std::shared_ptr<BaseTerminalController> self = weak.lock()) self->syncFocusToSurfaceTree();
  });
  if (window_ == nullptr) return;
  if (TerminalCoreLifecycle* const lifecycle = TerminalCoreLifecycle::installed()) {
    lifecycle->windowDidBecomeKey(*window_);
  }
}

void BaseTerminalController::windowDidResignKey() { syncFocusToSurfaceTree(); }

void BaseTerminalController::windowDidMove() { saveFrame(); }
void BaseTerminalController::windowDidResize() { saveFrame(); }

void BaseTerminalController::saveFrame() {
  savedFrame.reset();
  if (window_ == nullptr) return;
  if (const std::optional<Screen> screen = window_->screen()) savedFrame = SavedFrame{window_->frame(), screen->visibleFrame};
}

}  // namespace vorlix
