/*
 * Pins down the bytes that a descriptor feeds into its hash and which differences count. One test
 * builds the expected byte sequence by hand and hashes it in one go; the others compare the hashes
 * of two descriptors. Variation lists live in an arena local to each test, which has to outlast
 * the descriptors that use them.
 */
#include "config/FontDescriptor.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include "base/Arena.h"

namespace nimbrel::font::discovery {
namespace {

std::uint64_t hashOf(const Descriptor& descriptor) {
  Wyhash hasher;
  descriptor.hash(hasher);
  return hasher.final();
}

ArenaArray<config::FontVariation> variations(config::Arena& arena, std::initializer_list<config::FontVariation> list) {
  ArenaArray<config::FontVariation> array;
  for (const config::FontVariation& variation : list) EXPECT_TRUE(array.append(arena, variation));
  return array;
}

// Appends the value's bytes as they lie in memory. The caller's casts fix the width, so a plain 4
// would add four bytes where the length needs eight.
template <class T>
void put(std::vector<std::uint8_t>& bytes, T value) {
  const auto* begin = reinterpret_cast<const std::uint8_t*>(&value);
  bytes.insert(bytes.end(), begin, begin + sizeof value);
}

TEST(DescriptorHash, FeedsTheFieldsInOrder) {
  config::Arena arena;
  const Descriptor descriptor{.family = "Mono", .variations = variations(arena, {{0x77676874, 700.9}}),
                              .codepoint = 0x41, .size = 12.5f, .bold = true, .monospace = true};
  // The family's bytes and length, no style, then the numbers, little-endian.
  std::vector<std::uint8_t> bytes{'M', 'o', 'n', 'o'};
  put(bytes, std::uint64_t(4));
  put(bytes, std::uint32_t(0x41));
  // 12.5 is 1.5625 times 2^3: the exponent field is 127 + 3 = 130, and the fraction .5625 gives
  // the bits 1001.
  put(bytes, std::uint32_t(0x41480000));  // 12.5f
  // bold, italic and monospace, one byte each; italic was left at its default of false.
  bytes.insert(bytes.end(), {1, 0, 1});
  put(bytes, std::uint64_t(1));
  put(bytes, std::uint32_t(0x77676874));
  // 700.9 is fed as 700.
  put(bytes, std::int64_t(700));
  EXPECT_EQ(hashOf(descriptor), Wyhash::hash(bytes));
}

TEST(DescriptorHash, VariationValuesCountTruncated) {
  config::Arena arena;
  const Descriptor a{.variations = variations(arena, {{0x77676874, 400.25}})};
  const Descriptor b{.variations = variations(arena, {{0x77676874, 400.75}})};
  // 401 is a different integer from the 400 that both other values truncate to, so this one has to
  // hash apart.
  const Descriptor c{.variations = variations(arena, {{0x77676874, 401}})};
  EXPECT_EQ(hashOf(a), hashOf(b));
  EXPECT_NE(hashOf(a), hashOf(c));
  // Toward zero: -0.5 is 0, -1.5 is -1.
  EXPECT_EQ(hashOf({.variations = variations(arena, {{1, -0.5}})}), hashOf({.variations = variations(arena, {{1, 0}})}));
  EXPECT_EQ(hashOf({.variations = variations(arena, {{1, -1.5}})}), hashOf({.variations = variations(arena, {{1, -1}})}));
}

TEST(DescriptorHash, ValuesNoIntegerHoldsHashWithoutFault) {
  // A bare conversion of these is undefined; they take 0 and the ends of the range.
  config::Arena arena;
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  constexpr double infinity = std::numeric_limits<double>::infinity();
  EXPECT_EQ(hashOf({.variations = variations(arena, {{1, nan}})}), hashOf({.variations = variations(arena, {{1, 0}})}));
  // 1e300 is far past 2^63, so it takes the same upper end as infinity.
  EXPECT_EQ(hashOf({.variations = variations(arena, {{1, infinity}})}),
            hashOf({.variations = variations(arena, {{1, 1e300}})}));
  EXPECT_EQ(hashOf({.variations = variations(arena, {{1, -infinity}})}),
            hashOf({.variations = variations(arena, {{1, -1e300}})}));
  // Without this check, sending both infinities to one value would still pass the two comparisons
  // above.
  EXPECT_NE(hashOf({.variations = variations(arena, {{1, infinity}})}),
            hashOf({.variations = variations(arena, {{1, -infinity}})}));
}

TEST(DescriptorHash, AnyOtherFieldChangesIt) {
  config::Arena arena;
  const Descriptor base{.family = "Mono", .style = "Bold", .variations = variations(arena, {{0x77676874, 700}}),
                        .codepoint = 0x41, .size = 12};
  // Each change touches one field of a fresh copy of base. The absent family feeds nothing and the
  // empty one feeds a length of 0, so neither matches "Mono". The changed tag differs from the
  // original in its last bit only, and the doubled variation alters the count as well as the
  // entries. std::function is needed to keep lambdas of different types in one array, some of
  // which capture the arena.
  const std::function<void(Descriptor&)> changes[] = {
      [](Descriptor& d) { d.family = "Mona"; },
      [](Descriptor& d) { d.family = std::nullopt; },
      [](Descriptor& d) { d.family = ""; },
      [](Descriptor& d) { d.style = "Bolder"; },
      [](Descriptor& d) { d.style = std::nullopt; },
      [&](Descriptor& d) { d.variations = variations(arena, {{0x77676874, 701}}); },
      [&](Descriptor& d) { d.variations = variations(arena, {{0x77676875, 700}}); },
      [&](Descriptor& d) { d.variations = variations(arena, {}); },
      [&](Descriptor& d) { d.variations = variations(arena, {{0x77676874, 700}, {0x77676874, 700}}); },
      [](Descriptor& d) { d.codepoint = 0x42; },
      [](Descriptor& d) { d.size = 12.5f; },
      [](Descriptor& d) { d.bold = true; },
      [](Descriptor& d) { d.italic = true; },
      [](Descriptor& d) { d.monospace = true; },
  };
  for (std::size_t i = 0; i < std::size(changes); ++i) {
    Descriptor changed = base;
    changes[i](changed);
    EXPECT_NE(hashOf(changed), hashOf(base)) << "change " << i;
  }
  // The size counts by its bits.
  EXPECT_NE(hashOf({.size = 0.0f}), hashOf({.size = -0.0f}));
  // A family "ab" with style "c" feeds other bytes than "a" with "bc": the lengths follow.
  EXPECT_NE(hashOf({.family = "ab", .style = "c"}), hashOf({.family = "a", .style = "bc"}));
}

}  // namespace
}  // namespace nimbrel::font::discovery
