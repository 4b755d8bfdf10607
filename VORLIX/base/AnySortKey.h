#pragma once

// A comparable key of any kind; the comparator comes with the key. Each
// comparison asks the comparator of the key whose value goes first.

#include <any>
#include <functional>

namespace vorlix {

enum class ComparisonResult { ascending, same, descending };

struct AnySortKey {
  std::any value;
  std::function<ComparisonResult(const std::any&, const std::any&)> comparator;

  friend bool operator<(const AnySortKey& a, const AnySortKey& b) {
    return a.comparator(a.value, b.value) == ComparisonResult::ascending;
  }
  friend bool operator>(const AnySortKey& a, const AnySortKey& b) {
    return b.comparator(b.value, a.value) == ComparisonResult::ascending;
  }
  friend bool operator<=(const AnySortKey& a, const AnySortKey& b) {
    return b.comparator(b.value, a.value) != ComparisonResult::ascending;
  }
  friend bool operator>=(const AnySortKey& a, const AnySortKey& b) {
    return a.comparator(a.value, b.value) != ComparisonResult::ascending;
  }
  friend bool operator==(const AnySortKey& a, const AnySortKey& b) {
    return a.comparator(a.value, b.value) == ComparisonResult::same;
  }
};

}  // namespace vorlix
