#pragma once

// A list of items with an `id` member, unique within the list. `replace`
// diffs the new items against the current ones by id and emits the edits
// between them (see ListEdit.h), or nothing when the lists are equal; `reset`
// replaces the items without a diff. Item views replay the edits.

#include <cstddef>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/ListEdit.h"
#include "base/Signal.h"

namespace vorlix {

template <class T>
class ObservableList {
 public:
  ObservableList() = default;
  ObservableList(const ObservableList&) = delete;
  ObservableList& operator=(const ObservableList&) = delete;

  const std::vector<T>& items() const { return items_; }

  void replace(std::vector<T> items) {
    assertMainThread("ObservableList::replace");
    std::vector<std::size_t> source;
    std::vector<bool> updated;
    if (!matchById(items, source, updated)) {
      reset(std::move(items));
      return;
    }
    ListChange change{.reset = false, .edits = listEdits(items_.size(), source, updated)};
    items_ = std::move(items);
    if (!change.edits.empty()) changed.emit(change);
  }

  void reset(std::vector<T> items) {
    assertMainThread("ObservableList::reset");
    items_ = std::move(items);
    changed.emit(ListChange{.reset = true, .edits = {}});
  }

  // After the items changed.
  Signal<const ListChange&> changed;

 private:
  using Id = std::remove_cvref_t<decltype(std::declval<const T&>().id)>;

  // False when either list repeats an id: nothing can be diffed then.
  bool matchById(const std::vector<T>& items, std::vector<std::size_t>& source, std::vector<bool>& updated) const {
    std::unordered_map<Id, std::size_t> old_index;
    for (std::size_t i = 0; i < items_.size(); ++i) {
      if (!old_index.emplace(items_[i].id, i).second) return false;
    }
    std::unordered_set<Id> seen;
    for (const T& item : items) {
      if (!seen.insert(item.id).second) return false;
      const auto old = old_index.find(item.id);
      source.push_back(old == old_index.end() ? new_item : old->second);
      updated.push_back(old != old_index.end() && !(items_[old->second] == item));
    }
    return true;
  }

  std::vector<T> items_;
};

}  // namespace vorlix
