/*
 * Decides from live state what a pane draws over itself: the number comes from the numbering of
 * the window its controller reports, the banner from that controller's broadcast membership. Each
 * check stops at the first missing link, so a null controller or window gives no overlay.
 */
#include "terminal/splits/PaneOverlays.h"

#include "terminal/splits/PaneNumberingStore.h"
#include "terminal/windows/BaseTerminalController.h"
#include "terminal/windows/BroadcastMembership.h"

namespace vorlix {

std::optional<int> paneBadgeNumber(PaneNumberingStore& store, const SurfaceViewModel& pane) {
  const std::shared_ptr<BaseTerminalController> controller = BaseTerminalController::controllerForView(pane);
  const PlatformWindow* const window = controller ? controller->window() : nullptr;
  if (window == nullptr) return std::nullopt;
  const PaneNumberingStore::Numbering& numbers = store.numbers(*window);
  const auto found = numbers.find(&pane);
  // Leaves out both a lone pane and one the numbering does not list.
  if (numbers.size() <= 1 || found == numbers.end()) return std::nullopt;
  return found->second;
}

bool showsBroadcastBanner(bool isSplit, const BaseTerminalController* controller,
                          const BroadcastMembership* membership) {
  return isSplit && controller != nullptr && controller->window() != nullptr && membership != nullptr &&
         membership->isBroadcasting(*controller);
}

}  // namespace vorlix
