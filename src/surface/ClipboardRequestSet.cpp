/*
 * Gives each open request its own allocation and lists its address, so that a pointer handed back
 * is only compared with the list and never read unless it is found there.
 */
#include "surface/ClipboardRequestSet.h"

#include <algorithm>

namespace nimbrel::surface {

ClipboardRequestSet::~ClipboardRequestSet() {
  for (ClipboardRequest* request : open_.items()) allocator_.destroy(request);
  open_.release(allocator_);
}

Result<ClipboardRequest*> ClipboardRequestSet::open(ClipboardRequest request) noexcept {
  ClipboardRequest* const state = TRY(allocator_.create<ClipboardRequest>(request));
  if (const Result<void> listed = open_.append(allocator_, state); !listed) {
    // No list entry holds the state yet, so without this it would leak.
    allocator_.destroy(state);
    return fail(listed.error());
  }
  return state;
}

ClipboardRequest* ClipboardRequestSet::find(const void* state) const noexcept {
  const auto open = open_.items();
  const auto found = std::ranges::find(open, state);
  return found == open.end() ? nullptr : *found;
}

void ClipboardRequestSet::finish(const void* state) noexcept {
  const auto open = open_.items();
  const auto found = std::ranges::find(open, state);
  if (found == open.end()) return;
  // Goes through the list's own typed pointer, and before removeAt, which takes that slot away.
  allocator_.destroy(*found);
  open_.removeAt(std::size_t(found - open.begin()));
}

}  // namespace nimbrel::surface
