/*
 * Resolves the name to a key through the key table, then returns that key's documentation, if any.
 */
#include "help/ConfigText.h"

#include "config/KeyDocs.h"
#include "config/KeyTable.h"

namespace nimbrel::help {

std::optional<std::string_view> configText(std::string_view name) noexcept {
  const std::optional<config::Key> key = config::keyFromName(name);
  if (!key) return std::nullopt;
  return config::keyDoc(*key);
}

}  // namespace nimbrel::help
