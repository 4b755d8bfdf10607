/*
 * Checks codepointToUtf16 at the edges of its ranges: the last single unit, the first and last
 * pairs, and values that are no valid code point.
 */
#include "font/CodepointToUtf16.h"

#include <gtest/gtest.h>

namespace nimbrel::font {
namespace {

TEST(CodepointToUtf16, Table) {
  struct Case {
    std::uint32_t codepoint;
    bool pair;
    std::uint16_t first, second;
  };
  // For 0x1F600, subtracting 0x10000 leaves 0xF600; its upper bits 0x3D give 0xD83D, and the low
  // ten bits 0x200 give 0xDE00.
  const Case cases[] = {
      {0x41, false, 0x0041, 0},
      {0xFFFF, false, 0xFFFF, 0},
      {0xD800, false, 0xD800, 0},  // a surrogate passes unchecked
      {0x10000, true, 0xD800, 0xDC00},
      {0x1F600, true, 0xD83D, 0xDE00},
      {0x10FFFF, true, 0xDBFF, 0xDFFF},
      {0x110041, false, 0x0041, 0},  // past Unicode: the low 16 bits
  };
  for (const Case& c : cases) {
    std::array<std::uint16_t, 2> units{};
    EXPECT_EQ(codepointToUtf16(c.codepoint, units), c.pair) << std::hex << c.codepoint;
    EXPECT_EQ(units[0], c.first) << std::hex << c.codepoint;
    // A single unit leaves units[1] unwritten.
    if (c.pair) {
      EXPECT_EQ(units[1], c.second) << std::hex << c.codepoint;
    }
  }
}

}  // namespace
}  // namespace nimbrel::font
