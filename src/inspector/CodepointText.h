#pragma once

// A code point as the inspector writes it: "U+" and upper-case hexadecimal
// without leading zeros, or "U+?" for a value beyond the last code point.

#include <array>
#include <cstdio>

namespace nimbrel::inspector {

struct CodepointText {
  std::array<char, 12> chars{};
  const char* c_str() const noexcept { return chars.data(); }
};

inline CodepointText codepointText(char32_t codepoint) noexcept {
  CodepointText text;
  if (codepoint > 0x10FFFF) {
    std::snprintf(text.chars.data(), text.chars.size(), "U+?");
  } else {
    std::snprintf(text.chars.data(), text.chars.size(), "U+%X", unsigned(codepoint));
  }
  return text;
}

}  // namespace nimbrel::inspector
