#include "base/Menu.h"

#include <algorithm>
#include <iterator>

namespace vorlix {

void MenuItem::setSymbolImage(std::string name) {
  symbolName = std::move(name);
  symbolDescription = title;
}

std::optional<std::size_t> Menu::insertItemAfterAction(MenuItem item, std::string_view action) {
  if (item.identifier) {
    const auto same = std::ranges::find(items, item.identifier, &MenuItem::identifier);
    if (same != items.end()) items.erase(same);
  }
  const auto sender = std::ranges::find_if(items, [&](const MenuItem& other) { return other.action == action; });
  if (sender == items.end()) return std::nullopt;
  const auto inserted = items.insert(std::next(sender), std::move(item));
  return static_cast<std::size_t>(inserted - items.begin());
}

void Menu::removeItemsWithIdentifiers(const std::set<std::string, std::less<>>& identifiers) {
  std::erase_if(items, [&](const MenuItem& item) { return item.identifier && identifiers.contains(*item.identifier); });
}

}  // namespace vorlix
