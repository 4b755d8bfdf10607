/*
 * Tests of the cache on its own, with made-up paths and a plain name in place of the Base64, since
 * the cache stores values without reading them. They cover the stamp's text, eviction in the order
 * of storing, replacement by path, and use from eight threads at once. Where order matters, it is
 * read through keys.
 */
#include "agent/tools/images/AgentToolImageFittedCache.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace vorlix::AgentToolImageAttachment {
namespace {

Encoded image(const std::string& name) { return Encoded{"image/jpeg", name}; }

std::vector<std::string> cachedPaths(const FittedCache& cache) {
  std::vector<std::string> paths;
  for (const FittedCache::Key& key : cache.keys()) paths.push_back(key.path);
  return paths;
}

TEST(FittedCache, StampsAreTheDateInShortestDecimalAndTheByteCount) {
  const std::vector<std::uint8_t> three(3, 0);
  struct Case {
    std::optional<double> date;
    std::size_t bytes;
    std::string stamp;
  };
  // The third date keeps seven decimals: a double of that size resolves about 0.24 microseconds,
  // and the shortest text that reads back the same stops there. A date before 1970 keeps its sign.
  const std::vector<Case> table = {
      {1'700'000'000.0, 3, "1700000000.0:3"},
      {1'700'000'000.5, 3, "1700000000.5:3"},
      {1'700'000'000.123456789, 0, "1700000000.1234567:0"},
      {0.1, 3, "0.1:3"},
      {std::nullopt, 3, "0.0:3"},
      {std::nan(""), 0, "0.0:0"},
      {-86'400.25, 1, "-86400.25:1"},
  };
  for (const Case& row : table) {
    const std::vector<std::uint8_t> bytes(row.bytes, 0);
    EXPECT_EQ(FittedCache::fileStamp({row.date}, bytes), row.stamp) << row.stamp;
  }
}

TEST(FittedCache, ANinthStoreDropsTheOldestAndTheOtherEightStillHit) {
  FittedCache cache;
  for (int index = 0; index < 9; ++index) {
    cache.store("/shots/" + std::to_string(index), "1.0:1", image(std::to_string(index)));
  }
  EXPECT_EQ(cache.lookup("/shots/0", "1.0:1"), std::nullopt);
  for (int index = 1; index < 9; ++index) {
    EXPECT_EQ(cache.lookup("/shots/" + std::to_string(index), "1.0:1"), image(std::to_string(index))) << index;
  }
  EXPECT_EQ(cachedPaths(cache).front(), "/shots/1") << "lookups change no order";
}

TEST(FittedCache, EvictionIsByTimeOfStoringNotOfUse) {
  FittedCache cache;
  // Eight stores fill the cache exactly and evict nothing, so /p0 is still there to be hit.
  for (int index = 0; index < 8; ++index) cache.store("/p" + std::to_string(index), "s", image("x"));
  ASSERT_TRUE(cache.lookup("/p0", "s"));
  cache.store("/p8", "s", image("x"));
  EXPECT_EQ(cache.lookup("/p0", "s"), std::nullopt) << "a hit does not save the oldest entry";
}

TEST(FittedCache, ANewStampForAPathReplacesItsEntry) {
  FittedCache cache;
  cache.store("/a", "10.0:5", image("old"));
  cache.store("/b", "10.0:5", image("b"));
  // A replacement counts as a new store: /a moves behind /b and would now be dropped after it.
  cache.store("/a", "11.0:5", image("new"));
  EXPECT_EQ(cache.lookup("/a", "10.0:5"), std::nullopt);
  EXPECT_EQ(cache.lookup("/a", "11.0:5"), image("new"));
  EXPECT_EQ(cachedPaths(cache), (std::vector<std::string>{"/b", "/a"}));
}

TEST(FittedCache, AChangedDateOrByteCountMissesAndUnreadableFilesAreToldApartByPath) {
  FittedCache cache;
  const std::vector<std::uint8_t> bytes(3, 0);
  cache.store("/a", FittedCache::fileStamp({100.0}, bytes), image("a"));
  // Half a second or one byte more gives another stamp, 100.5:3 or 100.0:4. These misses leave the
  // entry under 100.0:3 in place.
  EXPECT_EQ(cache.lookup("/a", FittedCache::fileStamp({100.5}, bytes)), std::nullopt);
  EXPECT_EQ(cache.lookup("/a", FittedCache::fileStamp({100.0}, std::vector<std::uint8_t>(4, 0))), std::nullopt);
  EXPECT_EQ(cache.lookup("/a", "100.0:3"), image("a"));

  // Both entries carry the same stamp, so only the path tells them apart.
  cache.store("/gone/x", "", image("x"));
  cache.store("/gone/y", "", image("y"));
  EXPECT_EQ(cache.lookup("/gone/x", ""), image("x"));
  EXPECT_EQ(cache.lookup("/gone/y", ""), image("y"));
}

// Under the thread checker: every thread stores its own paths and looks up
// everyone's; the invariants hold at the end.
TEST(FittedCache, EightThreadsStoringAndLookingUpAtOnce) {
  FittedCache cache;
  std::vector<std::thread> threads;
  for (int thread = 0; thread < 8; ++thread) {
    threads.emplace_back([&cache, thread] {
      for (int round = 0; round < 500; ++round) {
        // With twelve paths each, the threads keep replacing their own entries and evicting one
        // another's.
        const std::string path = "/t" + std::to_string(thread) + "/" + std::to_string(round % 12);
        cache.store(path, std::to_string(round), image(path));
        // A neighbour stores its path 0 under stamp 0 in its first round only, later under 12, 24
        // and so on. A hit is therefore not required, but one that comes must carry the
        // neighbour's value.
        const std::optional<Encoded> hit = cache.lookup("/t" + std::to_string((thread + 1) % 8) + "/0", "0");
        if (hit) {
          EXPECT_EQ(hit->base64, "/t" + std::to_string((thread + 1) % 8) + "/0");
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  const std::vector<FittedCache::Key> keys = cache.keys();
  // 8 times 12 gives 96 different paths, more than enough to leave the cache full.
  EXPECT_EQ(keys.size(), FittedCache::capacity);
  std::vector<std::string> paths = cachedPaths(cache);
  std::ranges::sort(paths);
  // On sorted paths, unique leaves an empty tail only when no path occurs twice.
  EXPECT_EQ(std::ranges::unique(paths).begin(), paths.end()) << "one entry per path";
}

}  // namespace
}  // namespace vorlix::AgentToolImageAttachment
