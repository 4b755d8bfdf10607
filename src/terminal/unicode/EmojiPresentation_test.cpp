// The emoji presentation bit of the property tables against ICU, an
// independent reading of the Unicode data. ICU 72 knows Unicode 15.0: the
// code points that took the property in later versions are unassigned to
// it, and are the only differences.

#include <unicode/uchar.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "terminal/unicode/Properties.h"

namespace nimbrel::terminal::unicode {
namespace {

// Emoji of Unicode 16.0.
const std::vector<char32_t> newer_than_icu = {
    0x1FA89,  // harp
    0x1FA8F,  // shovel
    0x1FABE,  // leafless tree
    0x1FAC6,  // fingerprint
    0x1FADC,  // root vegetable
    0x1FADF,  // splatter
    0x1FAE9,  // face with bags under eyes
};

TEST(EmojiPresentation, AgreesWithIcuWhereverIcuKnowsTheCodepoint) {
  std::vector<char32_t> differences;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (Properties::get(c).emojiPresentation() != bool(u_hasBinaryProperty(UChar32(c), UCHAR_EMOJI_PRESENTATION))) {
      differences.push_back(c);
    }
  }
  EXPECT_THAT(differences, ::testing::ElementsAreArray(newer_than_icu));
  for (const char32_t c : newer_than_icu) {
    UVersionInfo age;
    u_charAge(UChar32(c), age);
    EXPECT_EQ(age[0], 0) << std::hex << "U+" << unsigned(c) << " is known to ICU";
  }
}

TEST(EmojiPresentation, Examples) {
  const std::pair<char32_t, bool> cases[] = {
      {0x1F600, true},   // grinning face: an emoji by default
      {0x231A, true},    // watch
      {0x2764, false},   // heavy black heart: text unless U+FE0F asks
      {U'#', false},     // keycap base
      {0x1F1E6, true},   // regional indicator
      {0x1F3FB, true},   // skin tone modifier
      {U'A', false},
      {0x110000, false},  // beyond Unicode
  };
  for (const auto& [codepoint, expected] : cases) {
    EXPECT_EQ(Properties::get(codepoint).emojiPresentation(), expected) << std::hex << "U+" << unsigned(codepoint);
  }
}

}  // namespace
}  // namespace nimbrel::terminal::unicode
