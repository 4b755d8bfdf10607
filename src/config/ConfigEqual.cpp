// Whether a key holds the same value in two records, which show-config's
// "changes only" output asks of every key against a default record.

#include "config/Config.h"

namespace nimbrel::config {

// Every value type's operator== compares numbers as numbers (not-a-number
// equal to nothing), maps in any order and lists in order.
bool Config::changed(const Config& reference, const Config& candidate, Key key) noexcept {
  switch (key) {
#define NIMBREL_CONFIG_CHANGED(identifier, ...) \
  case Key::identifier:                         \
    return !(reference.identifier == candidate.identifier);
    NIMBREL_CONFIG_KEYS(NIMBREL_CONFIG_CHANGED)
#undef NIMBREL_CONFIG_CHANGED
  }
  return false;
}

}  // namespace nimbrel::config
