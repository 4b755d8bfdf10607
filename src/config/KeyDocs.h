#pragma once

// Each configuration key's documentation: what the key does, its values, its
// default and examples, as plain lines without a final line feed. The keys
// that belong to the key before them have none of their own; that key's
// text covers them.

#include <optional>
#include <string_view>

#include "config/KeyTable.h"

namespace nimbrel::config {

struct KeyDoc {
  Key key;
  std::string_view text;  // empty for a key documented by the one before it
};

// The key's text; nothing for a key documented by the one before it.
std::optional<std::string_view> keyDoc(Key key) noexcept;

}  // namespace nimbrel::config
