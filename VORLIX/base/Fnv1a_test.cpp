/*
 * Checks both hash widths against known results for no input, one byte and several bytes.
 */
#include "base/Fnv1a.h"

#include <gtest/gtest.h>

namespace vorlix {
namespace {

// The published FNV-1a test vectors.
TEST(Fnv1a, MatchesThePublishedVectors) {
  // The empty text gives the starting value itself, as no byte is folded in.
  const struct {
    const char* text;
    const char* hash;
  } cases[] = {
      {"", "811c9dc5"}, {"a", "e40c292c"}, {"foobar", "bf9cf968"},
  };
  for (const auto& row : cases) EXPECT_EQ(fnv1a32(row.text), row.hash) << row.text;
}

// Compared as numbers here, while the 32-bit hash above is compared as its hex text.
TEST(Fnv1a, SixtyFourBitsMatchThePublishedVectors) {
  const struct {
    const char* text;
    std::uint64_t hash;
  } cases[] = {
      {"", 0xcbf29ce484222325u}, {"a", 0xaf63dc4c8601ec8cu}, {"foobar", 0x85944171f73967e8u},
  };
  for (const auto& row : cases) EXPECT_EQ(fnv1a64(row.text), row.hash) << row.text;
}

}  // namespace
}  // namespace vorlix
