/*
 * Finds a key by linear search, where the matching index is its number.
 */
#include "config/KeyTable.h"

namespace nimbrel::config {

std::optional<Key> keyFromName(std::string_view name) noexcept {
  for (std::size_t i = 0; i < key_count; ++i) {
    if (key_names[i] == name) return Key(i);
  }
  return std::nullopt;
}

}  // namespace nimbrel::config
