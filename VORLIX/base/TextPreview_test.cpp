/*
 * Checks truncation and four-character codes against fixed results. The truncation cases form one
 * table run by a single loop, with limits that are negative, zero, below the cluster count and
 * equal to it; the codes are taken from texts shorter than, as long as and longer than four bytes.
 */
#include "base/TextPreview.h"

#include <gtest/gtest.h>

namespace vorlix {
namespace {

TEST(TruncateWithEllipsis, CutsWholeCharactersAndFlattensLineBreaks) {
  struct Case {
    std::string_view text;
    int limit;
    bool flatten;
    bool reserve;
    std::string preview;
  };
  // Three emoji joined by U+200D make five code points but one cluster, so family_twice with its
  // "!" has three clusters.
  const std::string_view family = "\U0001F468\u200D\U0001F469\u200D\U0001F467";
  const std::string family_twice = std::string(family) + std::string(family) + "!";
  const Case cases[] = {
      {"line one\r\nline two", 8, true, true, "line on…"},
      {"line one\r\nline two", 8, true, false, "line one…"},
      {"line one\r\nline two", 0, true, true, ""},
      {"line one\r\nline two", -3, false, false, ""},
      {"line one", 8, false, true, "line one"},
      {"a\nb\rc", 5, true, true, "a b c"},
      // "\r\n" unflattened is one character.
      {"ab\r\ncd", 3, false, false, "ab\r\n…"},
      // A letter with two combining marks stays whole.
      {"e\u0301\u0327xyz", 1, false, false, "e\u0301\u0327…"},
      {"e\u0301\u0327xyz", 2, false, true, "e\u0301\u0327…"},
      {family_twice, 2, false, false, family_twice.substr(0, 2 * family.size()) + "…"},
      {family_twice, 2, false, true, std::string(family) + "…"},
      {family_twice, 3, false, true, family_twice},
      {"abc", 1, false, true, "…"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(truncateWithEllipsis(c.text, c.limit, c.flatten, c.reserve), c.preview)
        << c.text << " limit " << c.limit;
  }
}

TEST(FourCharCode, TakesTheFirstFourBytesMostSignificantFirst) {
  EXPECT_EQ(fourCharCode("abcd"), 0x61626364u);
  EXPECT_EQ(fourCharCode("ab"), 0x6162u);
  EXPECT_EQ(fourCharCode("abcdef"), 0x61626364u);
  EXPECT_EQ(fourCharCode(""), 0u);
  // Bytes with the high bit set must add their unsigned value, without borrowing from the bytes
  // before them.
  EXPECT_EQ(fourCharCode("\xC3\xA9\xC3\xA9"), 0xC3A9C3A9u);
}

}  // namespace
}  // namespace vorlix
