#pragma once

// Paths joined by their text alone, for files that do not exist.

#include <string_view>

#include "base/Allocator.h"
#include "base/Error.h"

namespace nimbrel::config {

// `base` followed by `relative`, in segments separated by "/": empty and "."
// segments are dropped and ".." removes the segment before it. Nothing goes
// above the root of an absolute base; a relative result keeps the leading
// ".." it cannot remove, and is "." when nothing is left. Zero-terminated in
// `allocator`; OutOfMemory.
[[nodiscard]] Result<std::string_view> joinLexically(std::string_view base, std::string_view relative,
                                                     Allocator& allocator) noexcept;

}  // namespace nimbrel::config
