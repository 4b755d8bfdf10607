#pragma once

// The words that read as a boolean wherever the core takes one: configuration
// values, NIMBREL_LOG and the like.

#include <string_view>

#include "base/Error.h"

namespace nimbrel {

// "1", "t", "T" and "true" are true; "0", "f", "F" and "false" are false,
// compared exactly. Anything else ("TRUE", "yes", "") is InvalidValue.
[[nodiscard]] Result<bool> parseBooleanWord(std::string_view word) noexcept;

}  // namespace nimbrel
