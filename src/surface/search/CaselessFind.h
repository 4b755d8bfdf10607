#pragma once

// The search's one way of matching: bytes compare equal when they are equal
// or are the same ASCII letter in either case. No other folding.

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace nimbrel::surface::search {

constexpr char asciiLower(char c) noexcept { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Whether `a` and `b` are equal ignoring ASCII case.
bool equalIgnoringCase(std::string_view a, std::string_view b) noexcept;

// The position of the first occurrence of `lowered_needle` (already in lower
// case, not empty) in `haystack`; none when there is none.
std::optional<std::size_t> findIgnoringCase(std::span<const char> haystack, std::string_view lowered_needle) noexcept;

}  // namespace nimbrel::surface::search
