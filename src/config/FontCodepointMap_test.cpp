/*
 * Checks reading, writing, copying and comparing of code point maps. Tables of texts go through
 * shared helpers, while the later tests look into the descriptors themselves, down to the
 * addresses of their texts, because equality alone can't tell a deep copy from a shared one.
 */
#include "config/FontCodepointMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/TestWriters.h"
#include "config/TestCodepointMaps.h"
#include "support/TestAllocators.h"

namespace nimbrel::config {
namespace {

TEST(FontCodepointMap, AppendsOneEntryPerRange) {
  const auto invalid = fail(Error::InvalidValue);
  // A row holds the text, the expected result ({} for success) and the entries as they are written
  // afterwards. The entries matter on failure too: the row ending in "U+0043 x" keeps the two
  // ranges before it. The family starts after the first "=", so "Nerd Font=Mono" is one name, and
  // "=X" succeeds with no ranges and no entries.
  const testing::MapCase cases[] = {
      {"U+E000-U+E0FF,U+F000=Symbols", {}, {"U+E000-U+E0FF=Symbols", "U+F000=Symbols"}},
      {" U+0041-U+0042, = X ", {}, {"U+0041-U+0042=X"}},
      {"U+E0B0=Nerd Font=Mono", {}, {"U+E0B0=Nerd Font=Mono"}},
      {"U+0041=", {}, {"U+0041="}},
      {"=X", {}, {}},
      {"U+0041,=X", invalid, {}},
      {"u+0041=X", invalid, {}},
      {"U+0042-U+0041=X", invalid, {}},
      {"U+0041,U+0042,U+0043 x=X", invalid, {"U+0041=X", "U+0042=X"}},
      {"U+0041", invalid, {}},
      {std::nullopt, fail(Error::ValueRequired), {}},
  };
  testing::expectMapCases<FontCodepointMap>(cases);
}

TEST(FontCodepointMap, EntriesReadBackFromTheirText) {
  testing::expectEntriesReadBack<FontCodepointMap>({"U+E000-U+E0FF,U+1F600=Symbols", "U+41=Mono", "U+42="});
}

TEST(FontCodepointMap, DescriptorsHaveOnlyTheFamily) {
  Arena arena;
  FontCodepointMap map;
  ASSERT_TRUE(map.parse(arena, "U+41=Mono"));
  const font::discovery::Descriptor& descriptor = map.list[0].descriptor;
  EXPECT_EQ(descriptor.family, "Mono");
  // Index 4 is one past the view's end, where the copied text keeps its terminating zero.
  EXPECT_EQ(descriptor.family->data()[4], '\0');
  EXPECT_EQ(descriptor.style, std::nullopt);
  EXPECT_TRUE(descriptor.variations.empty());
  EXPECT_EQ(descriptor, (font::discovery::Descriptor{.family = "Mono"}));
}

TEST(FontCodepointMap, CloneCopiesTheDescriptors) {
  Arena arena;
  FontCodepointMap map;
  ASSERT_TRUE(map.parse(arena, "U+41-U+43=Mono"));
  // Parsing a map fills in only the family, so the style and a variation are added by hand to give
  // clone something to copy in each field.
  map.list[0].descriptor.style = "Bold";
  ASSERT_TRUE(FontVariation::parse(map.list[0].descriptor.variations, arena, "wght=700"));

  Arena other;
  const FontCodepointMap copy = *map.clone(other);
  EXPECT_EQ(copy, map);
  const font::discovery::Descriptor& copied = copy.list[0].descriptor;
  // Different addresses show that the copy has its own storage and doesn't lean on the first
  // arena.
  EXPECT_NE(copied.family->data(), map.list[0].descriptor.family->data());
  EXPECT_NE(copied.style->data(), map.list[0].descriptor.style->data());
  EXPECT_NE(copied.variations.begin(), map.list[0].descriptor.variations.begin());
  EXPECT_EQ(copied.style->data()[copied.style->size()], '\0');

  testing::FailingAllocator upstream(1);
  Arena failing(upstream);
  EXPECT_EQ(map.clone(failing), fail(Error::OutOfMemory));
}

TEST(FontCodepointMap, EqualityComparesRangesAndDescriptors) {
  Arena arena;
  const auto parse = [&](std::string_view text) {
    FontCodepointMap map;
    EXPECT_TRUE(map.parse(arena, text));
    return map;
  };
  EXPECT_EQ(parse("U+41-U+42=A"), parse("U+0041 - U+0042 = A"));
  // Both sides cover the same two code points, but one range is one entry and two ranges are two,
  // so the maps differ.
  EXPECT_NE(parse("U+41-U+42=A"), parse("U+41,U+42=A"));
  EXPECT_NE(parse("U+41=A"), parse("U+41=a"));
}

}  // namespace
}  // namespace nimbrel::config
