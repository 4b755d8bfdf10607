#include "terminal/OffsetHashMap.h"

#include <gtest/gtest.h>

#include <random>
#include <unordered_map>
#include <vector>

#include "base/Wyhash.h"
#include "terminal/PageLayout.h"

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

// A map alone in a zeroed block of its own.
template <class Value>
struct MapInBlock {
  using Map = OffsetHashMap<Value>;

  explicit MapInBlock(std::uint64_t capacity)
      : block(Map::layout(capacity).total_size / 8 + 1), map(base(), 0, Map::layout(capacity)) {}

  std::byte* base() { return reinterpret_cast<std::byte*>(block.data()); }
  std::uint32_t count() { return map.header(base()).count; }

  std::vector<std::uint64_t> block;
  Map map;
};

// Keys land on their Wyhash home slot with the top 7 hash bits as fingerprint.
TEST(OffsetHashMap, KeysLandOnTheirHomeSlot) {
  for (std::uint32_t key : {0u, 8u, 1720u, 0xFFFFFFF8u}) {
    const std::uint8_t bytes[] = {std::uint8_t(key), std::uint8_t(key >> 8), std::uint8_t(key >> 16),
                                  std::uint8_t(key >> 24)};
    const std::uint64_t hash = Wyhash::hash(bytes);
    MapInBlock<std::uint16_t> fresh(64);
    ASSERT_TRUE(fresh.map.putNoClobber(fresh.base(), key, 7));
    const auto slot = std::uint32_t(hash & 63);
    EXPECT_EQ(fresh.map.metadata(fresh.base(), slot), 0x80 | (hash >> 57)) << key;
    EXPECT_EQ(fresh.map.key(fresh.base(), slot), key);
    EXPECT_EQ(fresh.map.valueAt(fresh.base(), slot), 7);
  }
}

TEST(OffsetHashMap, FullAndEmptyMaps) {
  MapInBlock<std::uint16_t> none(0);
  EXPECT_EQ(none.map.get(none.base(), 8), nullptr);
  EXPECT_EQ(none.map.putNoClobber(none.base(), 8, 1).error(), Error::OutOfMemory);
  EXPECT_EQ(none.map.getOrPut(none.base(), 8).error(), Error::OutOfMemory);

  MapInBlock<std::uint16_t> two(2);
  ASSERT_TRUE(two.map.putNoClobber(two.base(), 8, 1));
  const auto added = two.map.getOrPut(two.base(), 16);
  ASSERT_TRUE(added);
  EXPECT_FALSE(added->found_existing);
  *added->value = 2;
  // Full: present keys are still found, absent ones fail.
  EXPECT_EQ(two.map.putNoClobber(two.base(), 24, 3).error(), Error::OutOfMemory);
  EXPECT_EQ(two.map.getOrPut(two.base(), 24).error(), Error::OutOfMemory);
  const auto found = two.map.getOrPut(two.base(), 8);
  ASSERT_TRUE(found);
  EXPECT_TRUE(found->found_existing);
  EXPECT_EQ(*found->value, 1);
  // A removal makes room for put and for moving a key.
  ASSERT_TRUE(two.map.moveKey(two.base(), 8, 32));
  EXPECT_EQ(two.map.get(two.base(), 8), nullptr);
  EXPECT_EQ(*two.map.get(two.base(), 32), 1);
  EXPECT_FALSE(two.map.moveKey(two.base(), 8, 40));
  EXPECT_EQ(two.count(), 2u);
}

// Random operations on a small map, so tombstones pile up and probes wrap,
// against a standard map. Every search ends within the capacity.
TEST(OffsetHashMap, AgreesWithUnorderedMap) {
  constexpr std::uint32_t capacity = 16;
  MapInBlock<GraphemeSlice> m(capacity);
  std::unordered_map<std::uint32_t, std::uint64_t> model;
  std::mt19937 random(11);
  const auto randomKey = [&] { return std::uint32_t(random() % 40) * 8; };

  for (int step = 0; step < 50000; ++step) {
    const std::uint32_t key = randomKey();
    const std::uint64_t value = random();
    const bool present = model.contains(key);
    switch (random() % 4) {
      case 0:  // add a key known to be absent
        if (present) break;
        if (model.size() == capacity) {
          ASSERT_EQ(m.map.putNoClobber(m.base(), key, {0, value}).error(), Error::OutOfMemory);
        } else {
          ASSERT_TRUE(m.map.putNoClobber(m.base(), key, {0, value}));
          model[key] = value;
        }
        break;
      case 1: {  // get or put
        const auto slot = m.map.getOrPut(m.base(), key);
        if (!present && model.size() == capacity) {
          ASSERT_EQ(slot.error(), Error::OutOfMemory);
          break;
        }
        ASSERT_TRUE(slot);
        ASSERT_EQ(slot->found_existing, present);
        if (present) {
          ASSERT_EQ(slot->value->len, model[key]);
        }
        slot->value->len = value;
        model[key] = value;
        break;
      }
      case 2:  // remove, then put another key in its place
        if (const auto slot = m.map.find(m.base(), key)) {
          m.map.remove(m.base(), *slot);
          model.erase(key);
          const std::uint32_t other = randomKey();
          m.map.put(m.base(), other, {0, value});
          model[other] = value;
        }
        break;
      case 3:  // remove
        if (const auto slot = m.map.find(m.base(), key)) {
          m.map.remove(m.base(), *slot);
          model.erase(key);
        }
        break;
    }
    ASSERT_EQ(m.count(), model.size()) << "step " << step;
    for (std::uint32_t probe = 0; probe < 40 * 8; probe += 8) {
      const GraphemeSlice* found = m.map.get(m.base(), probe);
      const auto expected = model.find(probe);
      ASSERT_EQ(found != nullptr, expected != model.end()) << "step " << step << " key " << probe;
      if (found != nullptr) {
        ASSERT_EQ(found->len, expected->second);
      }
    }
  }
}

}  // namespace
}  // namespace nimbrel::terminal
