/*
 * Checks foldCase against the Unicode case folding data in the fixtures. One test takes the code
 * points that have a mapping and another the rest up to U+10FFFF, so together they cover the whole
 * range; the last picks out cases where foldings of other kinds would differ.
 */
#include "input/CaseFolding.h"

#include <gtest/gtest.h>

#include "support/CaseFoldingFixture.h"

namespace nimbrel::input {
namespace {

TEST(CaseFolding, FoldsEveryMappingOfTheUnicodeData) {
  const auto lines = testing::caseFoldingLines(NIMBREL_FIXTURES_DIR);
  // Without the exact count, an empty or shortened list would pass.
  ASSERT_EQ(lines.size(), 1557u);
  for (const auto& line : lines) {
    FoldedCodepoint expected{};
    std::ranges::copy(line.folded, expected.begin());
    EXPECT_EQ(foldCase(line.codepoint), expected) << std::hex << std::uint32_t(line.codepoint);
  }
}

TEST(CaseFolding, CodePointsWithoutAMappingFoldToThemselves) {
  std::vector<bool> mapped(0x110000);
  for (const auto& line : testing::caseFoldingLines(NIMBREL_FIXTURES_DIR)) mapped[line.codepoint] = true;
  // ASSERT stops at the first mismatch instead of reporting up to a million.
  for (char32_t c = 0; c < 0x110000; ++c) {
    if (mapped[c]) continue;
    ASSERT_EQ(foldCase(c), (FoldedCodepoint{c, 0, 0})) << std::hex << std::uint32_t(c);
  }
  // Past the last code point, where foldCase returns before any table look-up.
  EXPECT_EQ(foldCase(0x1FFFFF), (FoldedCodepoint{0x1FFFFF, 0, 0}));
}

TEST(CaseFolding, FullFoldingNotSimpleNorTurkic) {
  const struct {
    char32_t codepoint;
    FoldedCodepoint folded;
  } cases[] = {
      {'A', {'a', 0, 0}},
      {'z', {'z', 0, 0}},
      {0xDF, {'s', 's', 0}},          // F, not the simple S mapping
      {0x1E9E, {'s', 's', 0}},
      {0x130, {'i', 0x307, 0}},       // F, not the Turkic T mapping to "i"
      {'I', {'i', 0, 0}},             // not the Turkic dotless i
      {0x212A, {'k', 0, 0}},
      {0x3A3, {0x3C3, 0, 0}},
      {0x3C2, {0x3C3, 0, 0}},
      {0xAB70, {0x13A0, 0, 0}},
      {0x390, {0x3B9, 0x308, 0x301}},
  };
  for (const auto& c : cases) EXPECT_EQ(foldCase(c.codepoint), c.folded) << std::hex << std::uint32_t(c.codepoint);
}

}  // namespace
}  // namespace nimbrel::input
