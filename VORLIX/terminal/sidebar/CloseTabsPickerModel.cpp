/*
 * Keeps the ticked ids for a list of rows that arrives late. Until load has run the rows are an
 * empty optional, which the status, the body and the quick selections treat as still loading;
 * afterwards an empty vector means there is nothing to pick. The ticks live in a set of ids beside
 * the rows, and confirm hands that set to the owner.
 */
#include "terminal/sidebar/CloseTabsPickerModel.h"

#include <fmt/format.h>

namespace vorlix {

void CloseTabsPickerModel::load() {
  if (rows_) return;
  // Without a loader the rows become an empty list, so the body leaves the loading state all the
  // same.
  rows_ = inputs_.loadRows ? inputs_.loadRows() : std::vector<CloseTabsPickerRow>{};
}

std::string CloseTabsPickerModel::title() const {
  return inputs_.scopedToProject ? "Close Project Tabs" : "Close Tabs";
}

std::string CloseTabsPickerModel::status() const {
  if (!rows_) return "Loading…";
  return fmt::format("{} of {} selected", selection_.size(), rows_->size());
}

CloseTabsPickerModel::Body CloseTabsPickerModel::body() const {
  if (!rows_) return Body::loading;
  return rows_->empty() ? Body::empty : Body::rows;
}

std::set<WindowId> CloseTabsPickerModel::inactiveIds() const {
  std::set<WindowId> ids;
  if (!rows_) return ids;
  for (const CloseTabsPickerRow& row : *rows_) {
    if (!row.agentActive) ids.insert(row.id);
  }
  return ids;
}

bool CloseTabsPickerModel::inactiveOnlyEnabled() const { return rows_ && !inactiveIds().empty(); }

std::string CloseTabsPickerModel::closeTitle() const {
  return selection_.empty() ? "Close" : fmt::format("Close {}", selection_.size());
}

bool CloseTabsPickerModel::closeEnabled() const { return rows_ && !selection_.empty(); }

void CloseTabsPickerModel::selectAll() {
  if (!rows_) return;
  selection_.clear();
  for (const CloseTabsPickerRow& row : *rows_) selection_.insert(row.id);
}

void CloseTabsPickerModel::selectNone() { selection_.clear(); }

void CloseTabsPickerModel::selectInactiveOnly() {
  if (!quickSelectionEnabled()) return;
  selection_ = inactiveIds();
}

// The id is not looked up in the rows, so callers pass ids taken from them; any other would be
// counted in the status too.
void CloseTabsPickerModel::setTicked(WindowId id, bool ticked) {
  if (ticked) {
    selection_.insert(id);
  } else {
    selection_.erase(id);
  }
}

void CloseTabsPickerModel::confirm() {
  if (!closeEnabled()) return;
  if (inputs_.onClose) inputs_.onClose(selection_);
}

void CloseTabsPickerModel::cancel() {
  if (inputs_.onCancel) inputs_.onCancel();
}

}  // namespace vorlix
