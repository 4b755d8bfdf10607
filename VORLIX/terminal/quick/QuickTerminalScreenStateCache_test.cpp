/*
 * Exercises the per-display frame cache: how entries are keyed, when a changed screen makes one
 * unusable, and when age or number removes one. A test saves a frame for a made-up display, then
 * alters the screen, the attached list or the time, and reads the outcome back through frameFor
 * and stateByDisplay. Time moves by hand through the fixture's queue, so ages are exact.
 */
#include "terminal/quick/QuickTerminalScreenStateCache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "base/testing/ManualMainQueue.h"
#include "platform/WindowSystem.h"

namespace vorlix {
namespace {

using namespace std::chrono_literals;
using Cache = QuickTerminalScreenStateCache;

QuickTerminalDisplay display(std::string name, Size size, double scale = 1) {
  // The serial is fixed, so displays made here differ in key by name alone.
  return {std::move(name), "SN-1", {{0, 0}, size}, {{0, 0}, size}, scale};
}

class QuickTerminalScreenStateCacheTest : public ::testing::Test {
 protected:
  // Screens change through the desktop's notification, as in the app.
  void screensChange(std::vector<QuickTerminalDisplay> now) {
    // The list is replaced before the post, since the cache asks for it through its callback and
    // must find the new screens there.
    attached = std::move(now);
    NotificationCenter::shared().post(WindowSystem::screensDidChange);
  }

  testing::ManualMainQueue queue;
  std::vector<QuickTerminalDisplay> attached;
  // The callback reads `attached` through `this` at call time. Declaring the queue and the list
  // first makes them exist before the cache and outlive it.
  Cache cache{{}, [this] { return attached; }};
  const Rect frame{{100, 200}, {1200, 500}};
};

TEST_F(QuickTerminalScreenStateCacheTest, ADisplayKeyNeedsANameAndDependsOnNameAndSerial) {
  const QuickTerminalDisplay dp1 = display("DP-1", {1920, 1080});
  QuickTerminalDisplay otherSerial = dp1;
  otherSerial.serialNumber = "SN-2";
  EXPECT_EQ(displayKey(dp1), displayKey(display("DP-1", {800, 600}, 2)));
  EXPECT_NE(displayKey(dp1), displayKey(otherSerial));
  EXPECT_EQ(displayKey(display("", {1920, 1080})), std::nullopt);
  cache.save(frame, display("", {1920, 1080}));
  EXPECT_TRUE(cache.stateByDisplay().empty());
}

TEST_F(QuickTerminalScreenStateCacheTest, AnotherScaleOrASmallerScreenInvalidatesAndDrops) {
  struct Case {
    const char* what;
    QuickTerminalDisplay asked;
    bool found;
  };
  const Case cases[] = {
      {"same", display("DP-1", {1920, 1080}, 2), true},
      {"scale 1", display("DP-1", {1920, 1080}, 1), false},
      {"larger", display("DP-1", {2560, 1440}, 2), true},
      {"narrower", display("DP-1", {1600, 1080}, 2), false},
      {"lower", display("DP-1", {1920, 1000}, 2), false},
  };
  for (const Case& test : cases) {
    // Saved again in each round, because a failed lookup has removed the entry.
    cache.save(frame, display("DP-1", {1920, 1080}, 2));
    EXPECT_EQ(cache.frameFor(test.asked), test.found ? std::optional(frame) : std::nullopt) << test.what;
    EXPECT_EQ(cache.stateByDisplay().size(), test.found ? 1u : 0u) << test.what;
  }
}

TEST_F(QuickTerminalScreenStateCacheTest, AScreenChangeRecordsAGrownScreenAfterWhichTheOldSizeIsInvalid) {
  cache.save(frame, display("DP-1", {1920, 1080}));
  screensChange({display("DP-1", {2560, 1440})});
  ASSERT_EQ(cache.stateByDisplay().size(), 1u);
  EXPECT_EQ(cache.stateByDisplay().begin()->second.screenSize, (Size{2560, 1440}));
  // The entry now records 2560x1440, so 1920x1080 counts as a smaller screen although the frame
  // was saved on it.
  EXPECT_EQ(cache.frameFor(display("DP-1", {1920, 1080})), std::nullopt);
}

TEST_F(QuickTerminalScreenStateCacheTest, ADetachedDisplaysEntryExpiresTwoWeeksAfterItWasLastSeen) {
  // The limit itself is already too old: 13 days survive, exactly 14 do not.
  for (const auto& [age, survives] : {std::pair{13 * 24h, true}, std::pair{std::chrono::hours(14 * 24), false}}) {
    Cache local({}, [this] { return attached; });
    local.save(frame, display("HDMI-1", {1920, 1080}));
    queue.advance(age);
    screensChange({display("DP-1", {1920, 1080})});
    EXPECT_EQ(local.stateByDisplay().size(), survives ? 1u : 0u) << age.count();
  }
  // An attached one never expires.
  cache.save(frame, display("DP-1", {1920, 1080}));
  queue.advance(30 * 24h);
  screensChange({display("DP-1", {1920, 1080})});
  EXPECT_EQ(cache.frameFor(display("DP-1", {1920, 1080})), frame);
}

TEST_F(QuickTerminalScreenStateCacheTest, ASaveBeyondTenDropsTheOldestAndAHitProtectsAnEntry) {
  for (int i = 0; i < 10; ++i) {
    cache.save(frame, display("DP-" + std::to_string(i), {1920, 1080}));
    // The second between saves gives the entries distinct ages, DP-0 being the oldest and DP-1 the
    // next.
    queue.advance(1s);
  }
  // The oldest is used again: the second oldest goes instead.
  EXPECT_EQ(cache.frameFor(display("DP-0", {1920, 1080})), frame);
  queue.advance(1s);
  // This would be the eleventh entry. The lookup above renewed DP-0, which leaves DP-1 as the
  // oldest.
  cache.save(frame, display("DP-10", {1920, 1080}));
  EXPECT_EQ(cache.stateByDisplay().size(), Cache::maxEntries);
  EXPECT_EQ(cache.frameFor(display("DP-1", {1920, 1080})), std::nullopt);
  EXPECT_EQ(cache.frameFor(display("DP-0", {1920, 1080})), frame);
  // The lookup just before renewed the time. The 1x1 size does not matter, as the key ignores it.
  EXPECT_EQ(cache.stateByDisplay().at(*displayKey(display("DP-0", {1, 1}))).lastSeen, queue.wallNow());
}

}  // namespace
}  // namespace vorlix
