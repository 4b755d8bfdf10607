/*
 * Settles a quit in two stages. applicationShouldTerminate finds out whether the user can be
 * asked, and prepareQuitStops collects the running items and turns the standing behaviour into
 * category ids. Both are kept until stopRunningItems uses them.
 */
#include "shell/quit/QuitDecision.h"

#include <algorithm>

#include "base/MainThread.h"
#include "shell/ApplicationWindows.h"

namespace vorlix {
namespace {

std::set<std::string> allButBackgroundJobs(const RunningItemsInventory& inventory, bool defaultsOnly) {
  std::set<std::string> ids;
  for (const RunningItemsInventory::Category& category : inventory.categories) {
    // Skipped before the flag is looked at, so even stopAll leaves the background jobs running.
    if (category.id == RunningItemsInventory::backgroundJobsID) continue;
    if (!defaultsOnly || category.defaultStopOnQuit) ids.insert(category.id);
  }
  return ids;
}

}  // namespace

QuitDecision::QuitDecision(Hooks hooks) : hooks_(std::move(hooks)) {}

TerminateReply QuitDecision::applicationShouldTerminate(bool userCanAnswer) {
  assertMainThread("QuitDecision::applicationShouldTerminate");
  const std::vector<ApplicationWindow> windows = hooks_.windows.windows();
  if (!userCanAnswer || windows.empty()) return prepareQuitStops(false);
  if (hooks_.updateInstalling && hooks_.updateInstalling()) return prepareQuitStops(false);
  if (std::ranges::none_of(windows, &ApplicationWindow::visible)) return prepareQuitStops(false);
  // No answer from the core counts as no need to confirm. A refusal returns before
  // prepareQuitStops, so an earlier choice stays.
  if (hooks_.coreNeedsConfirmQuit().value_or(false) && !hooks_.dialogs.confirmQuit()) {
    return TerminateReply::cancel;
  }
  return prepareQuitStops(true);
}

TerminateReply QuitDecision::prepareQuitStops(bool interactive) {
  RunningItemsInventory inventory = hooks_.collect();
  std::optional<std::set<std::string>> ids = chosenIDs(inventory, interactive);
  if (!ids) {
    // Without this, a cancelled dialog would leave the ids of an earlier quit to be stopped.
    pending_quit_stops_.reset();
    return TerminateReply::cancel;
  }
  // Keeps the inventory the ids were chosen from, so the stop acts on what the user saw.
  pending_quit_stops_ = QuitStops{std::move(inventory), std::move(*ids)};
  return TerminateReply::now;
}

std::optional<std::set<std::string>> QuitDecision::chosenIDs(const RunningItemsInventory& inventory,
                                                              bool interactive) {
  // An empty set means quit and stop nothing; nullopt would mean cancel.
  if (inventory.categories.empty()) return std::set<std::string>();
  switch (hooks_.preference.behavior()) {
    case QuitWithRunningItemsBehavior::ask:
      if (!interactive) return inventory.defaultStopIDs();
      return hooks_.dialogs.presentQuitDialog(inventory);
    case QuitWithRunningItemsBehavior::stopAll: return allButBackgroundJobs(inventory, false);
    case QuitWithRunningItemsBehavior::leaveRunning: return std::set<std::string>();
  }
  return std::set<std::string>();
}

void QuitDecision::stopRunningItems() const {
  // A kept but empty set counts as a decision: after leaveRunning nothing stops and the fallback
  // is not reached.
  if (pending_quit_stops_) {
    pending_quit_stops_->inventory.stopSelected(pending_quit_stops_->categoryIDs);
    return;
  }
  const RunningItemsInventory inventory = hooks_.collect();
  inventory.stopSelected(allButBackgroundJobs(inventory, true));
}

}  // namespace vorlix
