/*
 * Holds the checked categories of one quit dialog and derives its text and height from an
 * inventory that stays as given.
 */
#include "shell/quit/QuitDialogModel.h"

#include <algorithm>

namespace vorlix {

// The selection reads inventory_, not the moved-from parameter, so inventory_ must stay declared
// first.
QuitDialogModel::QuitDialogModel(RunningItemsInventory inventory)
    : inventory_(std::move(inventory)), stop_selection_(inventory_.defaultStopIDs()) {}

void QuitDialogModel::setStopping(const std::string& id, bool stop) {
  if (stop) {
    stop_selection_.insert(id);
  } else {
    stop_selection_.erase(id);
  }
  changed.emit();
}

std::string QuitDialogModel::informativeText() const {
  const std::int64_t total = inventory_.totalCount();
  return "VORLIX has " + std::to_string(total) + " running " + (total == 1 ? "item" : "items") +
         ". Choose which to stop before quitting.";
}

bool QuitDialogModel::showsFootnote() const {
  return std::ranges::any_of(inventory_.categories, &RunningItemsInventory::Category::canPersistAfterQuit);
}

int QuitDialogModel::accessoryHeight() const {
  const int rows = int(inventory_.categories.size());
  // One category gives 56, raised to 60; four give 224; five give 280, cut to 260.
  return std::min(std::max(rows * 56, 60), 260);
}

}  // namespace vorlix
