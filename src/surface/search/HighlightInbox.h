#pragma once

// Where a surface hands the search's highlights to its renderer: the
// renderer's mailbox, once a renderer runs. A list it accepts is its own, to
// free with the allocator that made it; one it refuses stays the caller's.

#include <atomic>

#include "base/Allocator.h"
#include "surface/search/FlattenedHighlight.h"

namespace nimbrel::surface::search {

class HighlightInbox {
 public:
  virtual ~HighlightInbox() = default;

  // The selected match as a list of one, or none selected for null. Waits
  // for room only while `stopping` is clear; false when it was dropped.
  virtual bool pushSelectedMatch(MatchList* selected, const std::atomic<bool>& stopping) noexcept = 0;
  // The matches in the viewport, as pushSelectedMatch.
  virtual bool pushViewportMatches(MatchList* matches, const std::atomic<bool>& stopping) noexcept = 0;
};

}  // namespace nimbrel::surface::search
