#include "base/Wyhash.h"

#include <gtest/gtest.h>

#include <random>
#include <string_view>
#include <vector>

namespace nimbrel {
namespace {

std::span<const std::uint8_t> bytesOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The published test vectors of the final version (seed i for the i-th input).
// Between them they reach every path: empty, 1 to 3 bytes, 4 to 16, 17 to 48,
// and more than one 48-byte block.
TEST(Wyhash, MatchesThePublishedVectors) {
  struct Case {
    std::uint64_t seed;
    std::string_view input;
    std::uint64_t expected;
  };
  const Case cases[] = {
      {0, "", 0x0409638ee2bde459},
      {1, "a", 0xa8412d091b5fe0a9},
      {2, "abc", 0x32dd92e4b2915153},
      {3, "message digest", 0x8619124089a3a16b},
      {4, "abcdefghijklmnopqrstuvwxyz", 0x7a43afb61d7f5f40},
      {5, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", 0xff42329b90e50d58},
      {6, "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       0xc39cab13b115aad3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(Wyhash::hash(bytesOf(c.input), c.seed), c.expected);
    Wyhash incremental(c.seed);
    incremental.update(bytesOf(c.input));
    EXPECT_EQ(incremental.final(), c.expected);
  }
}

// Feeding any split of the input gives the one-shot hash. Lengths cover the
// block edges (16, 48, 96, ...) and pieces of every size from empty upwards.
TEST(Wyhash, IncrementalEqualsOneShotOverRandomSplits) {
  std::mt19937_64 random(42);
  std::vector<std::uint8_t> input(400);
  for (auto& byte : input) byte = static_cast<std::uint8_t>(random());
  for (std::size_t length = 0; length <= input.size(); ++length) {
    const std::span<const std::uint8_t> whole(input.data(), length);
    const std::uint64_t expected = Wyhash::hash(whole);
    for (int trial = 0; trial < 8; ++trial) {
      Wyhash hasher;
      std::size_t at = 0;
      while (at < length) {
        const std::size_t piece = std::min<std::size_t>(random() % 70, length - at);
        hasher.update(whole.subspan(at, piece));
        at += piece;
      }
      ASSERT_EQ(hasher.final(), expected) << "length " << length << " trial " << trial;
    }
  }
}

TEST(Wyhash, FinalLeavesTheStateOpenForMoreInput) {
  const std::string_view text = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  Wyhash hasher;
  hasher.update(bytesOf(text.substr(0, 20)));
  EXPECT_EQ(hasher.final(), Wyhash::hash(bytesOf(text.substr(0, 20))));
  EXPECT_EQ(hasher.final(), Wyhash::hash(bytesOf(text.substr(0, 20))));
  hasher.update(bytesOf(text.substr(20)));
  EXPECT_EQ(hasher.final(), Wyhash::hash(bytesOf(text)));
}

}  // namespace
}  // namespace nimbrel
