/*
 * Checks the column count of short texts under each of the three width methods, then that a very
 * long text stops at the top of the result type. The short texts sit in one table, where a row
 * holds a text and the number expected from each method, so a row whose numbers differ shows what
 * sets the methods apart.
 */
#include "tui/GraphemeWidth.h"

#include <gtest/gtest.h>

#include <string>

namespace nimbrel::tui {
namespace {

struct Case {
  const char* what;
  std::string text;
  std::uint16_t unicode;
  std::uint16_t wcwidth;
  std::uint16_t no_zwj;
};

// In C++20 a u8 literal is made of char8_t, hence the cast. The length is found by the closing
// NUL, so a text with a NUL inside must be built another way.
#define U8(literal) std::string(reinterpret_cast<const char*>(u8##literal))

const std::string family = U8("\U0001F468\u200D\U0001F469\u200D\U0001F467");

TEST(GraphemeWidth, ByMethod) {
  // Some literals are split because a hex escape takes in every hex digit that follows: \xC3 and A
  // written together would be read as one escape.
  const Case cases[] = {
      {"letter", "A", 1, 1, 1},
      {"empty", "", 0, 0, 0},
      {"CJK ideograph", U8("\u4E00"), 2, 2, 2},
      {"lone combining mark", U8("\u0301"), 0, 0, 0},
      {"letter and combining mark", U8("e\u0301"), 1, 1, 1},
      {"enclosing mark", U8("\u20DD"), 0, 0, 0},
      {"spacing mark counts", U8("\u0903"), 1, 1, 1},
      {"heavy heart, text by default", U8("\u2764"), 1, 1, 1},
      {"heavy heart with emoji selector", U8("\u2764\uFE0F"), 2, 1, 2},
      {"wide watch with text selector", U8("\u231A\uFE0E"), 2, 2, 2},
      {"narrow text selector keeps at least 1", U8("\u0301\uFE0E"), 1, 0, 1},
      {"flag", U8("\U0001F1E9\U0001F1EA"), 2, 2, 2},
      {"lone regional indicator", U8("\U0001F1E9"), 2, 1, 2},
      {"family joined", family, 2, 6, 6},
      {"thumbs up with skin tone", U8("\U0001F44D\U0001F3FB"), 2, 4, 2},
      {"tab", "\t", 0, 0, 0},
      {"escape among letters", "a\x1b" "b", 2, 2, 2},
      {"C1 control", U8("\u0085"), 0, 0, 0},
      {"NUL", std::string(1, '\0'), 0, 0, 0},
      {"soft hyphen and joiners", U8("\u00AD\u034F\u200B\u200C\u2060\uFEFF"), 0, 0, 0},
      {"Mongolian and ideographic variation selectors", U8("\u180B\U000E0100"), 0, 0, 0},
      {"ambiguous counts 1", U8("\u00A1"), 1, 1, 1},
      {"fullwidth letter", U8("\uFF21"), 2, 2, 2},
      {"invalid bytes, one per sequence", "\xC3" "A\xFF", 3, 3, 3},
      {"truncated sequence", "\xE4\xB8", 1, 1, 1},
      {"two clusters", U8("ab\u4E00"), 4, 4, 4},
      {"empty pieces around joiners", U8("\u200Da\u200D"), 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(gwidth(c.text, WidthMethod::unicode), c.unicode);
    EXPECT_EQ(gwidth(c.text, WidthMethod::wcwidth), c.wcwidth);
    EXPECT_EQ(gwidth(c.text, WidthMethod::no_zwj), c.no_zwj);
  }
}

TEST(GraphemeWidth, SaturatesOnVeryLongText) {
  // Plain narrowing to 16 bits would give 70000 - 65536 = 4464 here.
  const std::string text(70000, 'x');
  for (const WidthMethod method : {WidthMethod::unicode, WidthMethod::wcwidth, WidthMethod::no_zwj}) {
    EXPECT_EQ(gwidth(text, method), 65535);
  }
}

}  // namespace
}  // namespace nimbrel::tui
