/*
 * Holds codePointCharacters to the general split: text it accepts must come out of matchCharacters
 * with one key per code point. The sweep over single scalars gathers the accepted ones, and the
 * random runs draw on that list, so the sweep has to come first.
 */
#include "terminal/palette/MatchCharacters.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include <unicode/utf8.h>

namespace vorlix {
namespace {

std::string utf8Of(char32_t codePoint) {
  char bytes[U8_MAX_LENGTH];
  std::int32_t length = 0;
  // The macro checks nothing, so the caller must pass a valid scalar; U8_MAX_LENGTH bytes hold the
  // longest encoding.
  U8_APPEND_UNSAFE(bytes, length, static_cast<UChar32>(codePoint));
  return std::string(bytes, static_cast<std::size_t>(length));
}

// What ICU's characters and keys make of text that codePointCharacters
// accepts: one character per code point, keyed by itself. Every scalar of
// the first three planes alone, then random runs of accepted ones (breaks
// between neighbours).
TEST(MatchCharacters, CodePointCharactersAreIcusCharactersAndKeys) {
  std::vector<char32_t> accepted;
  std::u32string codePoints;
  for (char32_t scalar = 0; scalar <= 0x2FFFF; ++scalar) {
    // Surrogates are not scalars and have no valid UTF-8 form.
    if (scalar >= 0xD800 && scalar <= 0xDFFF) continue;
    const std::string text = utf8Of(scalar);
    if (!codePointCharacters(text, codePoints)) continue;
    ASSERT_EQ(codePoints, std::u32string(1, scalar));
    const MatchCharacters characters = matchCharacters(text);
    ASSERT_EQ(characters.keys, std::vector<std::string>{text}) << "U+" << std::hex << std::uint32_t(scalar);
    accepted.push_back(scalar);
  }
  // Guards against a sweep that passes by accepting almost nothing, and keeps the modulo below
  // from dividing by zero.
  ASSERT_GT(accepted.size(), 100'000U);
  std::mt19937 random(20261230);
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    std::u32string expected;
    // Between 0 and 11 scalars, so empty text is tried as well.
    for (int count = static_cast<int>(random() % 12); count > 0; --count) {
      const char32_t scalar = accepted[random() % accepted.size()];
      text += utf8Of(scalar);
      expected.push_back(scalar);
    }
    ASSERT_TRUE(codePointCharacters(text, codePoints));
    ASSERT_EQ(codePoints, expected);
    // Two neighbours joined into one character would leave fewer keys than code points.
    ASSERT_EQ(matchCharacters(text).keys.size(), expected.size()) << text;
  }
}

TEST(MatchCharacters, TextThatJoinsOrChangesUnderNfcIsRefused) {
  std::u32string codePoints;
  for (const std::string text : {"e\u0301", "\r\n", "\xC3", "\u212B", "\U0001F1EB\U0001F1F7", "\uAC00", "a\u200D"}) {
    EXPECT_FALSE(codePointCharacters(text, codePoints)) << text;
  }
  EXPECT_TRUE(codePointCharacters("caf\u00e9 \u65e5\u672c \U0001F600\n", codePoints));
}

}  // namespace
}  // namespace vorlix
