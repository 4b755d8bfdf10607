// Whether a key holds the same value in two records, which show-config's
// "changes only" output asks of every key against a default record.

#include <algorithm>
#include <concepts>

#include "config/Config.h"

namespace nimbrel::config {

namespace {

// The root sets and the tables of the same names hold equal bindings; the
// table a chain would continue in is loading state, not part of the value.
bool keybindsEqual(const Keybinds& a, const Keybinds& b) noexcept {
  return a.set().eql(b.set()) && a.tables().size() == b.tables().size() &&
         std::ranges::all_of(a.tables(), [&b](const Keybinds::Tables::Entry& table) {
           const input::Binding::Set* other = b.getTable(table.key);
           return other != nullptr && table.value->eql(*other);
         });
}

// Every other value type's operator== already compares numbers as numbers
// (not-a-number equal to nothing), maps in any order and lists in order.
template <class T>
bool valuesEqual(const T& a, const T& b) noexcept {
  if constexpr (std::same_as<T, Keybinds>) {
    return keybindsEqual(a, b);
  } else {
    return a == b;
  }
}

}  // namespace

bool Config::changed(const Config& reference, const Config& candidate, Key key) noexcept {
  switch (key) {
#define NIMBREL_CONFIG_CHANGED(identifier, ...) \
  case Key::identifier:                         \
    return !valuesEqual(reference.identifier, candidate.identifier);
    NIMBREL_CONFIG_KEYS(NIMBREL_CONFIG_CHANGED)
#undef NIMBREL_CONFIG_CHANGED
  }
  return false;
}

}  // namespace nimbrel::config
