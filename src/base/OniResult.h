#pragma once

// Result codes of the regular-expression library (Oniguruma) as the core's
// values: a code of 0 or more (a match position, a count) is a success, a
// negative one an error named after the library's constant for it.

#include <cstdint>

#include "base/Error.h"

namespace nimbrel::oni {

// The code itself when it is 0 or more; otherwise its error (Error::Mismatch
// for ONIG_MISMATCH, Error::EndPatternAtLeftBrace for
// ONIGERR_END_PATTERN_AT_LEFT_BRACE, ...), Error::Unknown for a code the
// library does not list.
[[nodiscard]] Result<std::int32_t> errorFromCode(std::int32_t code) noexcept;

}  // namespace nimbrel::oni
