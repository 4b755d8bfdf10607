#pragma once

// The strings the core hands the application as its own, allocated from the
// global allocator the way nimbrel_string_free releases them.

#include <nimbrel/nimbrel.h>

#include <string_view>

#include "base/Error.h"

namespace nimbrel::embed {

// A copy of `text` followed by a NUL, len + 1 bytes. OutOfMemory.
[[nodiscard]] Result<nimbrel_string_s> terminatedString(std::string_view text) noexcept;

}  // namespace nimbrel::embed
