#pragma once

// Trimming and case folding of text whose letters that matter are ASCII
// (colour digits, host names, the colour list's names).

#include <algorithm>
#include <string>
#include <string_view>

namespace vorlix {

inline constexpr std::string_view asciiWhiteSpace = " \t\n\r\v\f";

// Without white space and line breaks at both ends.
inline std::string_view trimmedWhiteSpace(std::string_view text) {
  const auto first = text.find_first_not_of(asciiWhiteSpace);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(asciiWhiteSpace) - first + 1);
}

inline std::string asciiLowercased(std::string_view text) {
  std::string lowered(text);
  std::ranges::transform(lowered, lowered.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
  return lowered;
}

}  // namespace vorlix
