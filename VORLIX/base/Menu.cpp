/*
 * Edits and searches a menu's list of shared items. Looking up an item compares addresses, not
 * contents, so a copy is not found; replacing and removing go by identifier or action name.
 * Inserting or erasing moves only the shared pointers, so references to the other items stay
 * valid.
 */
#include "base/Menu.h"

#include <algorithm>
#include <iterator>

namespace vorlix {
namespace {

// Two missing identifiers compare equal, so the caller first makes sure there is one to look for.
bool hasIdentifier(const std::shared_ptr<MenuItem>& item, const std::optional<std::string>& identifier) {
  return item->identifier == identifier;
}

}  // namespace

void MenuItem::setSymbolImage(std::string name) {
  symbolName = std::move(name);
  // Copies the title as it is now; later changes to it do not reach the description.
  symbolDescription = title;
}

MenuItem& Menu::add(MenuItem item) { return *items.emplace_back(MenuItem::make(std::move(item))); }

void Menu::addSeparator() { items.push_back(MenuItem::makeSeparator()); }

std::optional<std::size_t> Menu::indexOf(const MenuItem& item) const {
  const auto found = std::ranges::find_if(items, [&](const std::shared_ptr<MenuItem>& entry) { return entry.get() == &item; });
  if (found == items.end()) return std::nullopt;
  return static_cast<std::size_t>(found - items.begin());
}

Menu* Menu::menuContaining(const MenuItem& item) {
  if (indexOf(item)) return this;
  for (const std::shared_ptr<MenuItem>& entry : items) {
    if (!entry->submenu) continue;
    if (Menu* const holder = entry->submenu->menuContaining(item)) return holder;
  }
  return nullptr;
}

std::optional<std::size_t> Menu::insertItemAfterAction(MenuItem item, std::string_view action) {
  if (item.identifier) {
    const auto same = std::ranges::find_if(items, [&](const auto& entry) { return hasIdentifier(entry, item.identifier); });
    if (same != items.end()) items.erase(same);
  }
  // Searched only after the removal, which invalidates iterators and may have taken the first
  // sender away.
  const auto sender = std::ranges::find_if(items, [&](const auto& other) { return other->action == action; });
  if (sender == items.end()) return std::nullopt;
  const auto inserted = items.insert(std::next(sender), MenuItem::make(std::move(item)));
  return static_cast<std::size_t>(inserted - items.begin());
}

void Menu::removeItemsWithIdentifiers(const std::set<std::string, std::less<>>& identifiers) {
  std::erase_if(items, [&](const std::shared_ptr<MenuItem>& item) {
    return item->identifier && identifiers.contains(*item->identifier);
  });
}

}  // namespace vorlix
