#include "base/Utf8.h"

#include <iconv.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

#include <gtest/gtest.h>

namespace vorlix {
namespace {

// glibc's decoder, an independent reading of well-formed UTF-8.
bool iconvDecodes(std::string bytes) {
  const iconv_t decoder = iconv_open("UTF-32LE", "UTF-8");
  std::string out(bytes.size() * 4 + 4, '\0');
  char* in_at = bytes.data();
  std::size_t in_left = bytes.size();
  char* out_at = out.data();
  std::size_t out_left = out.size();
  const std::size_t converted = iconv(decoder, &in_at, &in_left, &out_at, &out_left);
  iconv_close(decoder);
  return converted != static_cast<std::size_t>(-1) && in_left == 0;
}

TEST(Utf8, AgreesWithIconvOnRandomBytes) {
  std::mt19937 random(11);
  // Bytes of sequences' leads and boundaries, so that most strings are close
  // to well-formed.
  const unsigned char pool[] = {'a',  0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1, 0xC2,
                                0xDF, 0xE0, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF};
  int well_formed = 0;
  for (int round = 0; round < 20000; ++round) {
    std::string bytes(random() % 6, '\0');
    for (char& byte : bytes) byte = static_cast<char>(pool[random() % sizeof pool]);
    const bool expected = iconvDecodes(bytes);
    well_formed += expected;
    ASSERT_EQ(isValidUtf8(bytes), expected) << testing::PrintToString(bytes);
  }
  EXPECT_GT(well_formed, 1000);
}

TEST(Utf8, APrefixCountsCodePointsAndNeverSplitsOne) {
  const struct {
    std::string_view text;
    std::size_t count;
    std::size_t bytes;
  } cases[] = {
      {"abc", 2, 2},
      {"abc", 9, 3},
      {"h\xC3\xA9llo", 2, 3},         // é is two bytes
      {"\xE2\x82\xAC\xE2\x82\xAC", 1, 3},  // €
      {"\xF0\x9F\x98\x80x", 1, 4},    // an emoji outside the basic plane
      {"a\x80\x80" "b", 1, 3},        // stray continuations stay with the a
      {"", 3, 0},
  };
  for (const auto& test : cases) EXPECT_EQ(utf8PrefixLength(test.text, test.count), test.bytes) << test.text;
}

// ICU's UTF-16 form of the same text, an independent count of its units;
// a position inside a pair taken down to the pair's start.
std::string icuSlice(std::string_view text, std::int32_t from, std::int32_t to) {
  const icu::UnicodeString wide = icu::UnicodeString::fromUTF8(text);
  const auto whole = [&](std::int32_t at) {
    at = std::min(at, wide.length());
    return at < wide.length() ? wide.getChar32Start(at) : at;
  };
  std::string slice;
  if (whole(to) > whole(from)) wide.tempSubStringBetween(whole(from), whole(to)).toUTF8String(slice);
  return slice;
}

TEST(Utf8, Utf16PositionsAgreeWithIcuOnRandomText) {
  std::mt19937 random(5);
  const std::string_view pool[] = {"a", " ", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x91\x8B", "\xF0\x90\x80\x80"};
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    for (std::size_t pieces = random() % 8; pieces > 0; --pieces) text += pool[random() % std::size(pool)];
    const auto length = static_cast<std::int32_t>(icu::UnicodeString::fromUTF8(text).length());
    ASSERT_EQ(utf16Length(text), static_cast<std::size_t>(length)) << text;
    const std::int32_t from = static_cast<std::int32_t>(random() % (length + 3));
    const std::int32_t to = static_cast<std::int32_t>(random() % (length + 3));
    ASSERT_EQ(utf16Slice(text, from, to), icuSlice(text, from, to)) << text << " " << from << " " << to;
  }
}

TEST(Utf8, Utf16PositionsOfIllFormedBytesCountTheirReplacement) {
  EXPECT_EQ(utf16Length("a\xFF" "b"), 3u);
  EXPECT_EQ(utf16Slice("a\xFF" "b", 1, 3), "\xFF" "b");
  // A truncated four-byte sequence is one replacement, one unit.
  EXPECT_EQ(utf16Length("\xF0\x9F\x91"), 1u);
}

}  // namespace
}  // namespace vorlix
