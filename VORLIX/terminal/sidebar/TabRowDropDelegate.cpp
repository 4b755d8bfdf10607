/*
 * Each step of a drag over a row asks the controller afresh whether the drag belongs to the host's
 * group. The rows share one drop index in the drag state: entering sets it, leaving clears it only
 * while it still names this row, and a drop clears the state.
 */
#include "terminal/sidebar/TabRowDropDelegate.h"

#include <optional>

namespace vorlix {

bool TabRowDropDelegate::validateDrop() const { return controller.isDragInHost(hostTabGroup); }

void TabRowDropDelegate::dropEntered() {
  if (validateDrop()) dragState.dropIndex.set(targetDisplayedIndex);
}

TabDropProposal TabRowDropDelegate::dropUpdated() const {
  return validateDrop() ? TabDropProposal::move : TabDropProposal::cancel;
}

void TabRowDropDelegate::dropExited() {
  if (dragState.dropIndex.get() == targetDisplayedIndex) dragState.dropIndex.set(std::nullopt);
}

bool TabRowDropDelegate::performDrop() {
  const TabGroup* const host = hostTabGroup ? hostTabGroup() : nullptr;
  const std::optional<WindowId> dragged = controller.draggingWindow();
  // Looked up only at the drop, so a page that is not in the host's group by then gives no source:
  // nothing is committed and the drop counts as refused.
  const std::optional<std::size_t> source = host != nullptr && dragged ? host->index(*dragged) : std::nullopt;
  if (source && commit) commit(static_cast<int>(*source), targetDisplayedIndex);
  dragState.clear();
  return source.has_value();
}

}  // namespace vorlix
