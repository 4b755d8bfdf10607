/*
 * Drives the icon cache with strings for images, a scripted set of files, a clock moved by hand
 * and a main queue run by hand. An ask queues a job on the cache's worker thread, which reads the
 * scripted files; the outcome reaches the cache only when the test runs the queue. Between an ask
 * and the drain, a test can therefore see the path in flight and the old image still served.
 * Counts of reads and decodes tell a look at the file's time from a full decode.
 */
#include "projects/ProjectIconCache.h"

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/testing/ManualMainQueue.h"
#include "platform/testing/FakeApplicationActivity.h"

namespace vorlix {
namespace {

using Cache = BasicProjectIconCache<std::string>;
using namespace std::chrono_literals;

// Files of the test's script, read on the worker thread: a time and the
// image each decodes to, and how often each was decoded.
class ScriptedFiles {
 public:
  // Replaces the time and the image together; none for both plays a removed file. The lock is
  // needed because the test's thread writes here while the cache's worker may be reading.
  void put(const std::string& path, std::optional<int> time, std::optional<std::string> image) {
    const std::lock_guard guard(lock_);
    // Only equality of times matters to the cache, so small numbers of seconds will do: 1, then 2
    // for a changed file.
    times_[path] = time ? std::optional(IconFileTime(std::chrono::seconds(*time))) : std::nullopt;
    images_[path] = std::move(image);
  }
  int decodes(const std::string& path) const {
    const std::lock_guard guard(lock_);
    const auto found = decodes_.find(path);
    return found != decodes_.end() ? found->second : 0;
  }
  int reads() const {
    const std::lock_guard guard(lock_);
    return reads_;
  }
  std::optional<IconFileTime> time(const std::string& path) {
    const std::lock_guard guard(lock_);
    ++reads_;
    const auto found = times_.find(path);
    // A path never put and one put without a time both give none, as an unreadable file would.
    return found != times_.end() ? found->second : std::nullopt;
  }
  std::optional<std::string> decode(const std::string& path, int maxPixelSize) {
    const std::lock_guard guard(lock_);
    EXPECT_EQ(maxPixelSize, 256);
    ++decodes_[path];
    const auto found = images_.find(path);
    return found != images_.end() ? found->second : std::nullopt;
  }

 private:
  mutable std::mutex lock_;
  std::map<std::string, std::optional<IconFileTime>> times_;
  std::map<std::string, std::optional<std::string>> images_;
  std::map<std::string, int> decodes_;
  int reads_ = 0;
};

struct ProjectIconCacheTest : ::testing::Test {
  ProjectIconCacheTest() {
    files.put("/icons/a.png", 1, "A");
    files.put("/icons/b.png", 1, "B");
    files.put("/icons/old.png", 1, "O");
  }
  // Until nothing is in flight.
  void drain() {
    // The waiter runs at once when nothing is in flight; otherwise running the queue applies the
    // outcomes, and the last of them calls it.
    bool drained = false;
    cache.whenDrained([&drained] { drained = true; });
    ASSERT_TRUE(queue.runUntil([&drained] { return drained; }));
  }
  // Asked once and loaded.
  void cached(const std::string& path) {
    // For a path not cached yet the ask returns none and only queues the job, so its result says
    // nothing here.
    static_cast<void>(cache.icon(path));
    drain();
  }

  testing::ManualMainQueue queue;
  testing::FakeApplicationActivity activity{true};
  ScriptedFiles files;
  // Read only on the main thread, when staleness is judged or an entry stored, so it needs no
  // lock, unlike the files.
  double clock = 1000;
  // Declared last, so that it is destroyed first: its worker finishes the queued jobs while the
  // files and the queue they use still exist.
  Cache cache{Cache::Services{
      .decode = [this](const std::string& path, int size) { return files.decode(path, size); },
      .readModificationTime = [this](const std::string& path) { return files.time(path); },
      .now = [this] { return clock; },
      .statTTL = 60,
      .queue = &queue,
      .activity = &activity,
  }};
};

TEST_F(ProjectIconCacheTest, TheFirstAskLoadsOnceAndTheImageComesWithTheNextGeneration) {
  for (const std::optional<std::string>& blank : {std::optional<std::string>(), std::optional<std::string>(""),
                                                  std::optional<std::string>(" \t\n")}) {
    EXPECT_EQ(cache.icon(blank), std::nullopt);
  }
  // Blank paths end before the lookup, so they leave neither an entry nor a job.
  EXPECT_EQ(cache.entryCount(), 0U);
  EXPECT_FALSE(cache.inFlight(""));

  EXPECT_EQ(cache.icon("/icons/a.png"), std::nullopt);
  EXPECT_TRUE(cache.inFlight("/icons/a.png"));
  EXPECT_EQ(cache.icon(" /icons/a.png\n"), std::nullopt) << "merged into the job under way";
  drain();
  EXPECT_EQ(files.decodes("/icons/a.png"), 1);
  EXPECT_EQ(cache.generation.get(), 1U);
  EXPECT_EQ(cache.icon("/icons/a.png"), "A");
  EXPECT_EQ(cache.icon("\t/icons/a.png  "), "A") << "padded paths share the entry";
}

TEST_F(ProjectIconCacheTest, AFileIsLookedAtAgainOnlyAfterTheTTLAndDecodedOnlyWhenItsTimeChanged) {
  cached("/icons/a.png");
  const int reads = files.reads();
  // At 1059 the entry stored at 1000 is 59 seconds old, below the TTL of 60.
  clock += 59;
  EXPECT_EQ(cache.icon("/icons/a.png"), "A");
  EXPECT_FALSE(cache.inFlight("/icons/a.png")) << "fresh within the TTL";

  // Now exactly 60 seconds old: the limit itself already counts as stale.
  clock += 1;
  EXPECT_EQ(cache.icon("/icons/a.png"), "A") << "the old image serves while it is looked at";
  EXPECT_TRUE(cache.inFlight("/icons/a.png"));
  // The time is stamped when the job is queued, not when it ends, because an unchanged file brings
  // no outcome that would stamp it.
  EXPECT_EQ(cache.entry("/icons/a.png")->lastStatAt, clock);
  drain();
  EXPECT_EQ(files.reads(), reads + 1);
  EXPECT_EQ(files.decodes("/icons/a.png"), 1) << "unchanged: not decoded again";
  // An unchanged time stores nothing, so views observing the generation are not told to draw
  // again.
  EXPECT_EQ(cache.generation.get(), 1U);

  files.put("/icons/a.png", 2, "A2");
  // The last look was stamped at 1060, so 1120 is the next moment the entry is due.
  clock += 60;
  EXPECT_EQ(cache.icon("/icons/a.png"), "A");
  drain();
  EXPECT_EQ(cache.generation.get(), 2U);
  EXPECT_EQ(cache.icon("/icons/a.png"), "A2");
}

TEST_F(ProjectIconCacheTest, MissingRemovedAndUndecodableFilesHoldNoImage) {
  files.put("/icons/text.txt", 5, std::nullopt);
  cached("/icons/text.txt");
  cached("/icons/missing.png");
  EXPECT_EQ(cache.generation.get(), 2U) << "stored without an image, still counted";
  EXPECT_EQ(cache.icon("/icons/text.txt"), std::nullopt);
  EXPECT_EQ(cache.icon("/icons/missing.png"), std::nullopt);

  cached("/icons/b.png");
  // The time goes from 1 to none, which counts as a change: the file is decoded again and the
  // empty result replaces the image.
  files.put("/icons/b.png", std::nullopt, std::nullopt);
  clock += 60;
  for (const char* path : {"/icons/text.txt", "/icons/missing.png", "/icons/b.png"}) {
    static_cast<void>(cache.icon(path));
  }
  drain();
  EXPECT_EQ(files.decodes("/icons/text.txt"), 1) << "its time is unchanged";
  EXPECT_EQ(files.decodes("/icons/missing.png"), 1) << "still no time";
  EXPECT_EQ(cache.icon("/icons/b.png"), std::nullopt) << "the removed file's image went";
  // Three first loads and the removal of b.png make four; the two unchanged files add nothing.
  EXPECT_EQ(cache.generation.get(), 4U);

  files.put("/icons/text.txt", 6, std::nullopt);
  clock += 60;
  static_cast<void>(cache.icon("/icons/text.txt"));
  drain();
  EXPECT_EQ(files.decodes("/icons/text.txt"), 2) << "a new time";
}

TEST_F(ProjectIconCacheTest, AfterActivationEveryCachedPathIsLookedAtOnItsNextAsk) {
  cached("/icons/a.png");
  cached("/icons/b.png");
  // The cache's handler ignores this change; only the turn to active marks the entries stale.
  activity.setActive(false);
  activity.setActive(true);
  for (const char* path : {"/icons/a.png", "/icons/b.png"}) {
    // The clock has not moved, so minus infinity alone makes the entry due: now less it is
    // infinite, beyond any TTL.
    EXPECT_EQ(cache.entry(path)->lastStatAt, -std::numeric_limits<double>::infinity());
    EXPECT_FALSE(cache.inFlight(path)) << "nothing queued until asked";
    EXPECT_TRUE(cache.icon(path));
    EXPECT_TRUE(cache.inFlight(path));
  }
  drain();
}

TEST_F(ProjectIconCacheTest, TildePathsAndTheirExpansionAreTwoEntries) {
  files.put("~/icon.png", std::nullopt, std::nullopt);
  files.put("/home/u/icon.png", 1, "I");
  cached("~/icon.png");
  cached("/home/u/icon.png");
  EXPECT_EQ(cache.entryCount(), 2U);
  EXPECT_EQ(cache.icon("~/icon.png"), std::nullopt);
  EXPECT_EQ(cache.icon("/home/u/icon.png"), "I");
}

TEST_F(ProjectIconCacheTest, TheBoundGrowsWithTheLivePathsWhichArePrefetched) {
  std::vector<std::optional<std::string>> paths;
  for (int index = 0; index < 40; ++index) paths.emplace_back("/live/" + std::to_string(index) + ".png");
  // The absent and the blank path count for none, and the padded one is a duplicate of the first,
  // leaving 40 live paths.
  paths.emplace_back(std::nullopt);
  paths.emplace_back("  ");
  paths.emplace_back(" /live/0.png ");
  cache.updateLivePaths(paths);
  // 40 live paths and 32 beyond them.
  EXPECT_EQ(cache.maxEntries(), 72U);
  EXPECT_TRUE(cache.inFlight("/live/39.png")) << "prefetched";
  drain();
  EXPECT_EQ(cache.entryCount(), 40U);
  EXPECT_EQ(files.decodes("/live/0.png"), 1) << "a duplicate walks an entry in flight";

  // Ten live paths would give 42, so the minimum of 64 holds; the 40 entries fit and none is
  // evicted.
  paths.resize(10);
  cache.updateLivePaths(paths);
  EXPECT_EQ(cache.maxEntries(), 64U);
  EXPECT_FALSE(cache.inFlight("/live/0.png")) << "fresh: nothing queued";
  clock += 60;
  cache.updateLivePaths(paths);
  EXPECT_TRUE(cache.inFlight("/live/0.png")) << "stale: looked at again";
  drain();
}

TEST_F(ProjectIconCacheTest, EvictionTakesTheOldestValidationOutsideTheLivePathsFirst) {
  // One live path gives 33, so the bound is the minimum of 64.
  cache.updateLivePaths({"/icons/live.png"});
  cached("/icons/live.png");
  clock += 1;
  cached("/icons/old.png");
  // The steps of half a second give each entry its own time, up to 1032, so that no tie decides
  // the eviction and nothing reaches the TTL.
  for (int index = 0; index < 62; ++index) {
    clock += 0.5;
    cached("/icons/" + std::to_string(index) + ".png");
  }
  ASSERT_EQ(cache.entryCount(), 64U);
  // A fresh entry's ask leaves its time at 1001, so it remains the oldest outside the live paths.
  EXPECT_EQ(cache.icon("/icons/old.png"), "O") << "fresh, looked up a moment ago";

  clock += 0.5;
  // The 65th entry forces one eviction: live.png is older, at 1000, but is passed over while
  // another path can go.
  cached("/icons/new.png");
  EXPECT_EQ(cache.entryCount(), 64U);
  EXPECT_FALSE(cache.entry("/icons/old.png")) << "looking up did not protect it";
  EXPECT_TRUE(cache.entry("/icons/live.png")) << "the oldest of all, but live";
  EXPECT_TRUE(cache.entry("/icons/new.png"));
}

TEST_F(ProjectIconCacheTest, AnOutcomeArrivingAfterTheCacheWentIsDropped) {
  std::optional<Cache> shortLived;
  shortLived.emplace(Cache::Services{
      .decode = [this](const std::string& path, int size) { return files.decode(path, size); },
      .readModificationTime = [this](const std::string& path) { return files.time(path); },
      .now = [this] { return clock; },
      .statTTL = 60,
      .queue = &queue,
      .activity = &activity,
  });
  static_cast<void>(shortLived->icon("/icons/a.png"));
  // Destruction waits for the worker, so the outcome is already posted to the queue when the cache
  // is gone.
  shortLived.reset();
  // Delivers that outcome, which finds its weak pointer expired and does nothing.
  queue.runUntilIdle();
  EXPECT_EQ(files.decodes("/icons/a.png"), 1) << "the queued job still ran";
}

}  // namespace
}  // namespace vorlix
