/*
 * Keeps the recent search queries in memory and mirrors each change to the defaults. The stored
 * list is read once, by the constructor; from then on record() and clear() change entries_ and
 * bring the stored value in line with it.
 */
#include "terminal/search/SearchHistoryStore.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "base/Defaults.h"
#include "terminal/search/SearchText.h"

namespace vorlix {
namespace {

std::vector<std::string> storedEntries(const Defaults& defaults) {
  const std::optional<DefaultsValue::Array> stored = defaults.arrayValue(SearchHistoryStore::defaultsKey);
  if (!stored) return {};
  std::vector<std::string> entries;
  for (const DefaultsValue& value : *stored) {
    const std::string* const text = value.get<std::string>();
    // One element of another type discards the whole list, not just itself: an array of "a" and 1
    // reads as empty.
    if (text == nullptr) return {};
    entries.push_back(*text);
  }
  return entries;
}

}  // namespace

SearchHistoryStore::SearchHistoryStore(Defaults& defaults) : defaults_(defaults), entries_(storedEntries(defaults)) {}

SearchHistoryStore& SearchHistoryStore::shared() {
  static SearchHistoryStore store(Defaults::standard());
  return store;
}

void SearchHistoryStore::record(std::string_view query) {
  const std::string trimmed(trimmedQuery(query));
  if (trimmed.empty()) return;
  // The equal entry leaves before the query goes in front, so recording "b" into a, b, c gives b,
  // a, c.
  std::erase(entries_, trimmed);
  entries_.insert(entries_.begin(), trimmed);
  if (entries_.size() > capacity) entries_.resize(capacity);
  defaults_.set(std::string(defaultsKey), DefaultsValue::Array(entries_.begin(), entries_.end()));
}

void SearchHistoryStore::clear() {
  entries_.clear();
  defaults_.remove(defaultsKey);
}

}  // namespace vorlix
