#pragma once

// What a pane's queue chip shows and what a refresh does to it, without
// the chip: a refresh that finds the entries it last showed does nothing.

#include <cstddef>
#include <string>
#include <vector>

#include "terminal/queue/QueueEntry.h"

namespace vorlix {

// Characters of the head's text on the chip, and of each entry's in its menu.
inline constexpr std::size_t queueChipTextLength = 28;
inline constexpr std::size_t queueMenuTextLength = 60;

// The count, " · " and the head's first 28 characters, "…" after them when
// it has more; "0 · " for no entries.
std::string queueChipLabel(const std::vector<QueueEntry>& entries);

// "3. ↵ make" for the third entry pressing Return, "3. · " and the text for
// one that does not; the text cut to 60 characters.
std::string queueMenuItemTitle(std::size_t number, const QueueEntry& entry);

class QueueOverlayRendering {
 public:
  enum class Change { none, show, update, remove };

  // The step a refresh of the chip takes for `entries`; remembered as the
  // entries last rendered unless nothing changed.
  Change refresh(const std::vector<QueueEntry>& entries, bool chipShown);
  // The chip could not be shown: the next refresh tries again.
  void forget() { last_rendered_.clear(); }

 private:
  std::vector<QueueEntry> last_rendered_;
};

}  // namespace vorlix
