// The valid-values hint of a key, found by the key's name.

#include <type_traits>

#include "config/Config.h"
#include "config/ValidValues.h"

namespace nimbrel::config {

namespace {

// Enumeration keys have a hint; no other key has one.
template <class T>
Result<void> writeHint(input::Writer& out) noexcept {
  if constexpr (std::is_enum_v<T>) {
    return writeValidValues<T>(out);
  } else {
    return {};
  }
}

}  // namespace

Result<void> writeValidValues(std::string_view key_name, input::Writer& out) noexcept {
  const std::optional<Key> key = keyFromName(key_name);
  if (!key) return {};
  switch (*key) {
#define NIMBREL_CONFIG_HINT(identifier, Type, ...) \
  case Key::identifier:                            \
    return writeHint<Type>(out);
    NIMBREL_CONFIG_KEYS(NIMBREL_CONFIG_HINT)
#undef NIMBREL_CONFIG_HINT
  }
  return {};
}

}  // namespace nimbrel::config
