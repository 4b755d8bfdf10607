/*
 * Keeps the application-wide slots for pane features and walks them in a fixed order at each sync.
 * Registries are borrowed pointers and the prune steps are optional callbacks, so whatever is not
 * set is passed over.
 */
#include "terminal/windows/PaneAddOns.h"

#include <utility>

#include "terminal/windows/TabActivity.h"

namespace vorlix {

PaneAddOns& PaneAddOns::shared() {
  static PaneAddOns addOns;
  return addOns;
}

void PaneAddOns::install(Registry slot, PaneAddOnRegistry* registry) {
  // at() throws for a slot outside the enum instead of writing past the array.
  registries_.at(static_cast<std::size_t>(slot)) = registry;
}

void PaneAddOns::useClickMonitorInstaller(std::function<void()> installer) {
  click_monitor_installer_ = std::move(installer);
  // A new installer has not run yet, so the next pass must call it.
  click_monitor_installed_ = false;
}

void PaneAddOns::syncRegistry(Registry slot, const PaneList& panes) const {
  if (PaneAddOnRegistry* const registry = registries_.at(static_cast<std::size_t>(slot))) registry->sync(panes);
}

void PaneAddOns::sync(const PaneList& panes, const BaseTerminalController& changed) {
  for (const Registry slot : {Registry::errorOverlay, Registry::tabMonitorLineMatch, Registry::selectionReflowGuard,
                              Registry::exitCodeChevron, Registry::queueOverlay}) {
    syncRegistry(slot, panes);
  }
  if (commandQueuePrune) commandQueuePrune();
  syncRegistry(Registry::autoAnswer, panes);
  if (autoAnswerPrune) autoAnswerPrune(panes);
  syncRegistry(Registry::historySuggestion, panes);
  if (TabActivity* const activity = TabActivity::installed()) activity->recompute(changed);
  if (click_monitor_installer_ && !click_monitor_installed_) {
    // Set before the call, so a pass started from inside the installer does not install a second
    // monitor.
    click_monitor_installed_ = true;
    click_monitor_installer_();
  }
}

}  // namespace vorlix
