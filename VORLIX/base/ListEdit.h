#pragma once

// The edits that turn one list into another, applied one after the other,
// each to the list as the edits before it left it:
//   removed  `count` items at `first`;
//   moved    `count` items at `first`, so that the first of them ends at `to`;
//   inserted `count` items of the new list at `first`;
//   updated  `count` items at `first` take the new list's values.
// Removals come first (from the end), then moves, then insertions and updates
// at the indices of the new list.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vorlix {

struct ListEdit {
  enum class Kind : std::uint8_t { removed, moved, inserted, updated };

  Kind kind;
  std::size_t first;
  std::size_t count;
  std::size_t to = 0;

  friend bool operator==(const ListEdit&, const ListEdit&) = default;
};

// What an observable list reports: a reset (the whole list replaced, nothing
// to diff) or the edits of one replacement.
struct ListChange {
  bool reset = false;
  std::vector<ListEdit> edits;
};

// The edits from a list of `old_count` items to a new one, whose item j is the
// old item `source[j]` or, for `new_item`, none; `updated[j]` says that a kept
// item's value changed. Moves keep a longest run of items in their order.
inline constexpr std::size_t new_item = SIZE_MAX;
std::vector<ListEdit> listEdits(std::size_t old_count, std::span<const std::size_t> source,
                                const std::vector<bool>& updated);

}  // namespace vorlix
