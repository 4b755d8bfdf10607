/*
 * Checks the per-turn file cache through its awaitable interface: what a lookup returns, in which
 * order a bucket holds its paths and how many bytes it counts. The fixture turns each task into a
 * plain call by waiting on it with a hand-driven main queue, so a test reads as stores and lookups
 * followed by a look at the bucket. The last test leaves the cache aside and links bare nodes into
 * a long chain to check how they are released.
 */
#include "agent/tools/files/AgentReadFileCache.h"

#include <pthread.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/testing/BlockingWait.h"
#include "base/testing/ManualMainQueue.h"

namespace vorlix {
namespace {

using testing::blockingWait;
using View = AgentReadFileCache::BucketView;

class ReadFileCache : public ::testing::Test {
 protected:
  std::optional<std::string> lookup(const UUID& turn, const std::string& path, double mtime, std::int64_t size) {
    return blockingWait(cache.lookup(turn, path, mtime, size), queue);
  }
  // The size stored is the length of the contents in bytes, so a later lookup must name that same
  // number, and 1.5 unless the test gives another time.
  void insert(const UUID& turn, const std::string& path, const std::string& contents, double mtime = 1.5) {
    blockingWait(cache.insert(turn, path, static_cast<std::int64_t>(contents.size()), contents, mtime), queue);
  }
  std::map<UUID, View> buckets() { return blockingWait(cache.buckets(), queue); }
  // Throws, and so fails the test, when the turn has no bucket.
  View bucket(const UUID& turn) { return buckets().at(turn); }

  // Declared before the cache and so destroyed after it, since members go in reverse order.
  testing::ManualMainQueue queue;
  AgentReadFileCache cache;
  const UUID turn;
};

std::string pathOf(int index) { return "/src/file" + std::to_string(index); }

TEST_F(ReadFileCache, AHitNeedsTheExactTimeAndSize) {
  const double mtime = 1'700'000'000.123456;
  insert(turn, "/src/a", "alpha", mtime);
  EXPECT_EQ(lookup(turn, "/src/a", mtime, 5), "alpha");
  // The next double above this time is about 0.24 microseconds later, so even the smallest step
  // that can be represented has to miss.
  EXPECT_EQ(lookup(turn, "/src/a", std::nextafter(mtime, 2e9), 5), std::nullopt) << "the last fraction differs";
  EXPECT_EQ(lookup(turn, "/src/a", mtime, 6), std::nullopt);
  EXPECT_EQ(lookup(UUID(), "/src/a", mtime, 5), std::nullopt) << "another turn";
  EXPECT_EQ(bucket(turn), (View{{"/src/a"}, 5})) << "a miss changes nothing";
}

TEST_F(ReadFileCache, StoringAgainMovesToTheFrontAndCorrectsTheBytesInUtf8) {
  insert(turn, "/a", "abc");
  insert(turn, "/b", "caf\u00e9");
  insert(turn, "/c", "x");
  // The accented letter takes two bytes in UTF-8, which makes "/b" five bytes long with four
  // characters.
  EXPECT_EQ(bucket(turn), (View{{"/c", "/b", "/a"}, 3 + 5 + 1}));
  insert(turn, "/a", "\u65e5\u672c\u8a9e", 2.0);
  // Three characters of three bytes each replace the three bytes of "abc": 9 - 3 + 9 = 15.
  // Counting characters, or leaving the old contents in the sum, would give another total.
  EXPECT_EQ(bucket(turn), (View{{"/a", "/c", "/b"}, 9 + 1 + 5}));
  // A hit on the entry already in front leaves the order as it is, so the next lookup starts from
  // "/a", "/c", "/b".
  EXPECT_EQ(lookup(turn, "/a", 2.0, 9), "\u65e5\u672c\u8a9e");
  ASSERT_EQ(lookup(turn, "/b", 1.5, 5), "caf\u00e9");
  EXPECT_EQ(bucket(turn).paths, (std::vector<std::string>{"/b", "/a", "/c"})) << "a hit in the middle";
  ASSERT_EQ(lookup(turn, "/c", 1.5, 1), "x");
  EXPECT_EQ(bucket(turn).paths, (std::vector<std::string>{"/c", "/b", "/a"})) << "a hit at the tail";
}

TEST_F(ReadFileCache, The129thPathEvictsTheLeastRecentlyUsedAndALookupSavesANode) {
  for (int index = 0; index < 128; ++index) insert(turn, pathOf(index), "text");
  // File 0 is the oldest of a full bucket. The hit moves it to the front and leaves file 1 last,
  // so the next store evicts file 1 and file 2 becomes the tail.
  ASSERT_EQ(lookup(turn, pathOf(0), 1.5, 4), "text");
  insert(turn, pathOf(128), "text");
  const View seen = bucket(turn);
  EXPECT_EQ(seen.paths.size(), 128u);
  EXPECT_EQ(seen.bytes, 128 * 4);
  EXPECT_EQ(seen.paths.front(), pathOf(128));
  EXPECT_EQ(seen.paths[1], pathOf(0)) << "refreshed by the lookup";
  EXPECT_EQ(seen.paths.back(), pathOf(2));
  EXPECT_EQ(lookup(turn, pathOf(1), 1.5, 4), std::nullopt) << "the least recently used went";
}

TEST_F(ReadFileCache, OneFileAboveTheByteLimitStaysAloneUntilTheNextStore) {
  const std::string huge(AgentReadFileCache::byteLimit + 1, 'x');
  insert(turn, "/huge", "small");
  insert(turn, "/huge.log", huge);
  EXPECT_EQ(bucket(turn), (View{{"/huge.log"}, AgentReadFileCache::byteLimit + 1})) << "the older one made room";
  EXPECT_EQ(lookup(turn, "/huge.log", 1.5, AgentReadFileCache::byteLimit + 1)->size(), huge.size());
  // The bucket is over the limit with two entries, so the large one, now the least recently used,
  // has to go although the count is far below 128.
  insert(turn, "/next", "n");
  EXPECT_EQ(bucket(turn), (View{{"/next"}, 1}));
}

TEST_F(ReadFileCache, TurnsKeepSeparateBucketsAndDroppingOneLeavesTheOther) {
  const UUID other;
  insert(turn, "/same", "first");
  insert(other, "/same", "second turn");
  EXPECT_EQ(lookup(turn, "/same", 1.5, 5), "first");
  blockingWait(cache.removeBucket(other), queue);
  EXPECT_EQ(lookup(other, "/same", 1.5, 11), std::nullopt);
  EXPECT_EQ(lookup(turn, "/same", 1.5, 5), "first");
  // Also shows that the missed lookup above did not bring the dropped bucket back.
  EXPECT_EQ(buckets().size(), 1u);
  blockingWait(cache.removeBucket(UUID()), queue);
  EXPECT_EQ(buckets().size(), 1u) << "an unknown turn";
}

// The chain is released on a thread of 256 KiB of stack, which a release
// by recursion, a frame per node, would overflow.
TEST(ReadFileCacheNode, AChainOfAHundredThousandNodesIsReleasedInALoop) {
  using Node = AgentReadFileCache::Node;
  auto head = std::make_shared<Node>("/0", 0, 0, "");
  std::shared_ptr<Node> previous = head;
  for (int index = 1; index < 100'000; ++index) {
    auto node = std::make_shared<Node>("/" + std::to_string(index), 0, 0, "");
    node->prev = previous;
    previous->next = node;
    previous = std::move(node);
  }
  // The last node is held only by its predecessor once `previous` is reset, so this expires when
  // the release has walked the whole chain.
  const std::weak_ptr<Node> last = previous;
  previous.reset();

  pthread_attr_t attributes;
  ASSERT_EQ(pthread_attr_init(&attributes), 0);
  // Spread over 100,000 nested calls this would leave under three bytes a frame.
  ASSERT_EQ(pthread_attr_setstacksize(&attributes, 256 * 1024), 0);
  pthread_t releaser;
  const auto release = [](void* chain) -> void* {
    static_cast<std::shared_ptr<Node>*>(chain)->reset();
    return nullptr;
  };
  // The thread gets a pointer to the local `head`, which stays valid because the join below comes
  // before the end of the test.
  ASSERT_EQ(pthread_create(&releaser, &attributes, release, &head), 0);
  ASSERT_EQ(pthread_join(releaser, nullptr), 0);
  pthread_attr_destroy(&attributes);
  EXPECT_TRUE(last.expired());
}

}  // namespace
}  // namespace vorlix
