/*
 * Checks which replacements the clipboard map accepts, how its entries are written and compared,
 * and what happens when memory runs out.
 */
#include "config/ClipboardCodepointMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/TestWriters.h"
#include "config/TestCodepointMaps.h"
#include "support/TestAllocators.h"

namespace nimbrel::config {
namespace {

// Only a replacement that begins with "U+" is read as a code point, so a lone "U" is a text while
// "U+" without digits is refused. The bytes ed a0 80 encode a surrogate and are therefore not
// valid UTF-8.
TEST(ClipboardCodepointMap, ReplacesWithACodePointOrAText) {
  const auto invalid = fail(Error::InvalidValue);
  const testing::MapCase cases[] = {
      {"U+2500=U+002D", {}, {"U+2500=U+002D"}},
      {"U+2500-U+257F=U+2d", {}, {"U+2500-U+257F=U+002D"}},
      {"U+03A3=SUM", {}, {"U+03A3=SUM"}},
      {"U+2018,U+2019 = '", {}, {"U+2018='", "U+2019='"}},
      {"U+00A0=", {}, {"U+00A0="}},
      {"U+00D7=\u00d7\u00d7", {}, {"U+00D7=\u00d7\u00d7"}},
      {"U+0041=U", {}, {"U+0041=U"}},
      {"U+0041=U+", invalid, {}},
      {"U+0041=U+XYZ", invalid, {}},
      {"U+0041=U+200000", invalid, {}},
      {"U+0041=\xff", invalid, {}},
      {"U+0041=\xed\xa0\x80", invalid, {}},
      {"U+0041,x=-", invalid, {"U+0041=-"}},
      {"U+0041", invalid, {}},
      {std::nullopt, fail(Error::ValueRequired), {}},
  };
  testing::expectMapCases<ClipboardCodepointMap>(cases);
}

// "U+41=a=b" shows that the first "=" separates, leaving "a=b" as the text.
TEST(ClipboardCodepointMap, EntriesReadBackFromTheirText) {
  testing::expectEntriesReadBack<ClipboardCodepointMap>(
      {"U+2500-U+257F=U+2D", "U+3A3=SUM", "U+A0=", "U+1F600=U+1F642", "U+41=a=b"});
}

// U+2D is "-", but the two replacements are different alternatives of the variant and so compare
// unequal.
TEST(ClipboardCodepointMap, ACodePointDiffersFromItsText) {
  Arena arena;
  ClipboardCodepointMap code, text;
  ASSERT_TRUE(code.parse(arena, "U+41=U+2D"));
  ASSERT_TRUE(text.parse(arena, "U+41=-"));
  EXPECT_NE(code, text);
}

TEST(ClipboardCodepointMap, OutOfMemoryIsReturned) {
  testing::FailingAllocator upstream(1);
  Arena arena(upstream);
  ClipboardCodepointMap map;
  EXPECT_EQ(map.parse(arena, "U+41=SUM"), fail(Error::OutOfMemory));
  EXPECT_TRUE(map.list.empty());
}

}  // namespace
}  // namespace nimbrel::config
