#pragma once

// For tests: a key event made from its parts.

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "tui/Key.h"

namespace nimbrel::tui::testing {

inline Key keyOf(char32_t codepoint, std::uint8_t mods = 0, std::string_view text = {},
                 std::optional<char32_t> shifted = std::nullopt) {
  Key key;
  key.codepoint = codepoint;
  key.mods = mods;
  EXPECT_TRUE(key.text.append(text));
  key.shifted_codepoint = shifted;
  return key;
}

}  // namespace nimbrel::tui::testing
