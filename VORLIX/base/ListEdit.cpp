#include "base/ListEdit.h"

#include <algorithm>
#include <iterator>

namespace vorlix {

namespace {

// Emits one edit of `kind` per run of consecutive indices where `selected`.
template <class Selected>
void appendRuns(std::vector<ListEdit>& edits, ListEdit::Kind kind, std::size_t size, Selected selected) {
  for (std::size_t i = 0; i < size;) {
    if (!selected(i)) {
      ++i;
      continue;
    }
    const std::size_t first = i;
    while (i < size && selected(i)) ++i;
    edits.push_back({kind, first, i - first});
  }
}

// Flags the members of one longest strictly increasing subsequence.
std::vector<bool> longestIncreasingRun(std::span<const std::size_t> values) {
  std::vector<std::size_t> tails;  // indices into values, by run length
  std::vector<std::size_t> previous(values.size(), SIZE_MAX);
  for (std::size_t i = 0; i < values.size(); ++i) {
    const auto at = std::ranges::lower_bound(tails, values[i], {}, [&](std::size_t k) { return values[k]; });
    if (at != tails.begin()) previous[i] = *std::prev(at);
    if (at == tails.end()) {
      tails.push_back(i);
    } else {
      *at = i;
    }
  }
  std::vector<bool> kept(values.size(), false);
  for (std::size_t i = tails.empty() ? SIZE_MAX : tails.back(); i != SIZE_MAX; i = previous[i]) kept[i] = true;
  return kept;
}

// Moves within `current` (the kept items after the removals, as their ranks),
// item by item of `target` that the longest increasing run leaves out; each
// goes right after its predecessor in `target`, with the run of left-out items
// that follows it in both lists.
void appendMoves(std::vector<ListEdit>& edits, std::vector<std::size_t> current,
                 std::span<const std::size_t> target) {
  const std::vector<bool> stays = longestIncreasingRun(target);
  const auto indexOf = [&](std::size_t rank) {
    return static_cast<std::size_t>(std::ranges::find(current, rank) - current.begin());
  };
  for (std::size_t t = 0; t < target.size();) {
    if (stays[t]) {
      ++t;
      continue;
    }
    const std::size_t from = indexOf(target[t]);
    std::size_t count = 1;
    while (t + count < target.size() && !stays[t + count] && from + count < current.size() &&
           current[from + count] == target[t + count]) {
      ++count;
    }
    // Where the items go: after their predecessor, counted in the list without them.
    std::size_t to = 0;
    if (t > 0) {
      const std::size_t after = indexOf(target[t - 1]);
      to = after < from ? after + 1 : after + 1 - count;
    }
    if (to != from) {
      const auto begin = current.begin();
      if (to < from) {
        std::rotate(begin + to, begin + from, begin + from + count);
      } else {
        std::rotate(begin + from, begin + from + count, begin + to + count);
      }
      edits.push_back({ListEdit::Kind::moved, from, count, to});
    }
    t += count;
  }
}

}  // namespace

std::vector<ListEdit> listEdits(std::size_t old_count, std::span<const std::size_t> source,
                                const std::vector<bool>& updated) {
  std::vector<ListEdit> edits;

  std::vector<bool> kept(old_count, false);
  for (const std::size_t old : source) {
    if (old != new_item) kept[old] = true;
  }
  std::vector<ListEdit> removals;
  appendRuns(removals, ListEdit::Kind::removed, old_count, [&](std::size_t i) { return !kept[i]; });
  edits.insert(edits.end(), removals.rbegin(), removals.rend());

  // Ranks of the kept items among themselves, in their old order.
  std::vector<std::size_t> rank(old_count, 0);
  std::vector<std::size_t> current;
  for (std::size_t i = 0; i < old_count; ++i) {
    if (!kept[i]) continue;
    rank[i] = current.size();
    current.push_back(current.size());
  }
  std::vector<std::size_t> target;
  for (const std::size_t old : source) {
    if (old != new_item) target.push_back(rank[old]);
  }
  appendMoves(edits, std::move(current), target);

  appendRuns(edits, ListEdit::Kind::inserted, source.size(), [&](std::size_t j) { return source[j] == new_item; });
  appendRuns(edits, ListEdit::Kind::updated, source.size(),
             [&](std::size_t j) { return source[j] != new_item && updated[j]; });
  return edits;
}

}  // namespace vorlix
