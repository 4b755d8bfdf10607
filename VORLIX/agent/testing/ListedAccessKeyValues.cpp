/*
 * Holds a filtered and sorted list of values behind a mutex and registers itself as the installed
 * snapshot from construction to destruction.
 */
#include "agent/testing/ListedAccessKeyValues.h"

#include <algorithm>

#include "base/IcuRegex.h"

namespace vorlix::testing {
namespace {

constexpr std::size_t shortestValue = 10;

// Counts code points: the low half of each surrogate pair is left out, so an emoji of two UTF-16
// units counts as one.
std::size_t characterCount(const std::string& value) {
  const std::u16string wide = toUtf16(value);
  return wide.size() - static_cast<std::size_t>(std::ranges::count_if(wide, [](char16_t unit) {
           return unit >= 0xDC00 && unit <= 0xDFFF;
         }));
}

}  // namespace

ListedAccessKeyValues::ListedAccessKeyValues(std::vector<std::string> values) {
  set(std::move(values));
  // Comes after set, so the values are in place before anyone can reach this object through the
  // snapshot.
  AccessKeyValueSnapshot::install(this);
}

ListedAccessKeyValues::~ListedAccessKeyValues() { AccessKeyValueSnapshot::install(nullptr); }

void ListedAccessKeyValues::set(std::vector<std::string> values) {
  std::erase_if(values, [](const std::string& value) { return characterCount(value) < shortestValue; });
  // Longest first, with values of equal length staying in the order given.
  std::ranges::stable_sort(values, [](const std::string& a, const std::string& b) {
    return characterCount(a) > characterCount(b);
  });
  // Filtering and sorting work on the caller's copy, so the lock covers only the swap.
  const std::lock_guard hold(lock_);
  values_ = std::move(values);
}

std::vector<std::string> ListedAccessKeyValues::valueSnapshot() const {
  const std::lock_guard hold(lock_);
  return values_;
}

}  // namespace vorlix::testing
