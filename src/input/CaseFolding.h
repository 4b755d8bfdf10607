#pragma once

// Full Unicode case folding of one code point, as key triggers compare their
// keys: "A" and "a" are one key, and so are U+00DF and U+1E9E ("ss").

#include <array>

namespace nimbrel::input {

// One to three code points; the places after the last are zero.
using FoldedCodepoint = std::array<char32_t, 3>;

// The full case folding (status C and F) of a code point; a code point
// without a folding, or beyond U+10FFFF, folds to itself. Constant time, no
// allocation.
[[nodiscard]] FoldedCodepoint foldCase(char32_t codepoint) noexcept;

}  // namespace nimbrel::input
