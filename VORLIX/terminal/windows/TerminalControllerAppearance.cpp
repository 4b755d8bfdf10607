// The window's look follows the focused pane's settings, or the
// configuration's while the window has no pane.

#include <memory>
#include <utility>

#include "base/MainQueue.h"
#include "bridge/SurfaceViewModel.h"
#include "platform/WindowRestoration.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix {

// Takes the zoom state from the surface tree, since `appearance` carries only settings. A
// controller without a window returns early, so callers need not check.
void TerminalController::syncAppearance(const SurfaceAppearance& appearance) {
  TerminalWindowView* const view = window();
  if (view == nullptr) return;
  view->setSurfaceIsZoomed(surfaceTree.get().zoomed() != nullptr);
  view->setTitlebarFont(appearance.windowTitleFontFamily);
  view->applyAppearance(appearance);
}

void TerminalController::syncAppearance() {
  if (const std::shared_ptr<SurfaceViewModel> focused = focusedSurface()) syncAppearance(focused->derivedConfig.get());
}

// Only an empty tree takes its look from `config`. With panes present, the focused pane's
// derivedConfig decides, through the observers set in focusedSurfaceDidChange.
void TerminalController::applyDerivedConfig(const Config& config) {
  BaseTerminalController::applyDerivedConfig(config);
  if (surfaceTree.get().isEmpty()) syncAppearance(SurfaceAppearance(config));
}

void TerminalController::focusedSurfaceDidChange(std::shared_ptr<SurfaceViewModel> surface) {
  BaseTerminalController::focusedSurfaceDidChange(surface);
  WindowRestoration::invalidateInstalled();
  // Dropped before the null check, so a window that loses its focused pane also stops following
  // the old one and keeps its last look.
  surfaceAppearanceCancellables.clear();
  if (surface == nullptr) return;
  syncAppearance(surface->derivedConfig.get());
  // On a later turn, and only while the pane still has the focus.
  const auto follow = [weak_self = weak_from_this(), weak_surface = std::weak_ptr(surface)] {
    // The look is read when the posted task runs, not when the change was told, so several changes
    // in one turn all end on the latest derivedConfig. The weak pointers keep a queued task from
    // prolonging the life of a closed pane or window.
    MainQueue::shared().post([weak_self, weak_surface] {
      const std::shared_ptr<BaseTerminalController> self = weak_self.lock();
      const std::shared_ptr<SurfaceViewModel> pane = weak_surface.lock();
      if (self == nullptr || pane == nullptr || self->focusedSurface() != pane) return;
      static_cast<TerminalController&>(*self).syncAppearance(pane->derivedConfig.get());
    });
  };
  surfaceAppearanceCancellables.push_back(surface->derivedConfig.observe([follow](const SurfaceAppearance&) { follow(); }));
  surfaceAppearanceCancellables.push_back(
      surface->backgroundState.backgroundColor.observe([follow](const std::optional<Rgba>&) { follow(); }));
}

}  // namespace vorlix
