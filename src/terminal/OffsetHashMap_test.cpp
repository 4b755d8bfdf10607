#include "terminal/OffsetHashMap.h"

#include <gtest/gtest.h>

#include <vector>

namespace nimbrel::terminal {
namespace {

// Offsets from the region start: 16-byte header, a metadata byte per slot,
// keys on a multiple of 4, values on a multiple of their alignment.
TEST(OffsetHashMap, Layout) {
  struct Case {
    const char* what;
    OffsetHashMapLayout layout;
    std::uint64_t keys_start;
    std::uint64_t values_start;
    std::uint64_t total_size;
  };
  const Case cases[] = {
      {"standard grapheme map", offsetHashMapLayout(512, 16, 8), 528, 2576, 10768},
      {"two slices", offsetHashMapLayout(2, 16, 8), 20, 32, 64},
      {"standard hyperlink map", offsetHashMapLayout(64, 2, 2), 80, 336, 464},
      {"one id: size rounded to 4", offsetHashMapLayout(1, 2, 2), 20, 24, 28},
      {"no slots: header only", offsetHashMapLayout(0, 16, 8), 16, 16, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.layout.metadata_start, 16u);
    EXPECT_EQ(c.layout.keys_start, c.keys_start);
    EXPECT_EQ(c.layout.values_start, c.values_start);
    EXPECT_EQ(c.layout.total_size, c.total_size);
  }
}

TEST(OffsetHashMap, InitWritesTheHeaderBeforeTheMetadata) {
  using Map = OffsetHashMap<std::uint16_t>;
  const Map::Layout layout = Map::layout(64);
  std::vector<std::uint64_t> block(1 + layout.total_size / 8);
  auto* base = reinterpret_cast<std::byte*>(block.data());
  const Map map(base, 8, layout);

  EXPECT_EQ(map.metadataOffset(), 24u);
  const OffsetHashMapHeader& header = map.header(base);
  EXPECT_EQ(header.values, 320u);
  EXPECT_EQ(header.keys, 64u);
  EXPECT_EQ(header.capacity, 64u);
  EXPECT_EQ(header.count, 0u);
  EXPECT_EQ(block[0], 0u);  // nothing before the region is touched
}

}  // namespace
}  // namespace nimbrel::terminal
