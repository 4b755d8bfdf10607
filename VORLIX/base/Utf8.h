#pragma once

// UTF-8 text measured as the application's texts are: by code points.

#include <cstddef>
#include <string_view>

namespace vorlix {

// True when `bytes` is well-formed UTF-8: no stray or missing continuation
// bytes, overlong forms, surrogates or code points past U+10FFFF.
bool isUtf8(std::string_view bytes);

// How many bytes the first `count` code points of `text` take. A sequence is
// never split: continuation bytes stay with the byte before them.
std::size_t utf8PrefixLength(std::string_view text, std::size_t count);

}  // namespace vorlix
