/*
 * Handles a drop in two halves: performDrop picks one item, clears the list's marks and starts its
 * load, then handleLoadedPayload parses the text and posts the commit. Rows share the mark through
 * dropIndex, which the hover calls set and clear.
 */
#include "terminal/sidebar/UUIDDropDelegate.h"

#include <algorithm>
#include <utility>

namespace vorlix {

bool DropItemProvider::conforms(std::string_view type) const {
  return std::ranges::find(typeIdentifiers, type) != typeIdentifiers.end();
}

void UUIDDropDelegate::dropEntered() { dropIndex = targetIndex; }

DropOperation UUIDDropDelegate::dropUpdated() const { return DropOperation::move; }

void UUIDDropDelegate::dropExited() {
  // With the mark at 3, row 2's late exit changes nothing; an empty mark equals no index.
  if (dropIndex == targetIndex) dropIndex.reset();
}

bool UUIDDropDelegate::performDrop(const std::vector<DropItemProvider>& items) {
  std::vector<const DropItemProvider*> candidates;
  // Types are the outer loop, so a later item giving the more general type beats an earlier one
  // giving just the plain kind.
  for (const UUIDDropType& type : acceptedTypes) {
    for (const DropItemProvider& item : items) {
      if (item.conforms(type.typeIdentifier)) candidates.push_back(&item);
    }
  }
  // Cleared before the load, which may call back at once, and also when the drop is refused.
  dropIndex.reset();
  dragging.reset();
  if (candidates.empty()) return false;
  const DropItemProvider& first = *candidates.front();
  if (first.loadText) {
    // The completion may outlive this row: it keeps copies, never the marks.
    first.loadText([commit = commit, target = targetIndex, queue = &queue](std::optional<std::string> text) {
      handleLoadedPayload(text, commit, target, *queue);
    });
  }
  return true;
}

void UUIDDropDelegate::handleLoadedPayload(const std::optional<std::string>& text, const Commit& commit,
                                           std::int64_t targetIndex, MainQueue& queue) {
  if (!text) return;
  const std::optional<UUID> id = UUID::fromString(*text);
  if (!id || !commit) return;
  queue.post([commit, id = *id, targetIndex] { commit(id, targetIndex); });
}

}  // namespace vorlix
