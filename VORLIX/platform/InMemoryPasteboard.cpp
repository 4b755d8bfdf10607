/*
 * Keeps the bytes in a map by type, beside a list of the types in the order first written and a
 * counter that rises with every change. Map and list are emptied together, so they name the same
 * types.
 */
#include "platform/InMemoryPasteboard.h"

#include "platform/UriList.h"

namespace vorlix {

void InMemoryPasteboard::clear() {
  content_.clear();
  types_.clear();
  ++change_count_;
}

void InMemoryPasteboard::setString(std::string_view text) { setData(PasteboardType::plainText, text); }

void InMemoryPasteboard::setData(std::string_view type, std::string_view bytes) {
  // Has to look before the insert below; a type written again keeps its place.
  if (!content_.contains(type)) types_.emplace_back(type);
  content_.insert_or_assign(std::string(type), std::string(bytes));
  ++change_count_;
}

void InMemoryPasteboard::setEntries(const std::vector<PasteboardEntry>& entries) {
  content_.clear();
  types_.clear();
  for (const PasteboardEntry& entry : entries) {
    if (!content_.contains(entry.type)) types_.push_back(entry.type);
    content_.insert_or_assign(entry.type, entry.bytes);
  }
  // One step for the whole set, where a setData per entry would count each.
  ++change_count_;
}

std::optional<std::string> InMemoryPasteboard::string() const { return data(PasteboardType::plainText); }

std::vector<std::string> InMemoryPasteboard::urls() const {
  const auto list = content_.find(PasteboardType::uriList);
  return list == content_.end() ? std::vector<std::string>{} : parseUriList(list->second);
}

std::optional<std::string> InMemoryPasteboard::data(std::string_view type) const {
  const auto found = content_.find(type);
  if (found == content_.end()) return std::nullopt;
  return found->second;
}

}  // namespace vorlix
