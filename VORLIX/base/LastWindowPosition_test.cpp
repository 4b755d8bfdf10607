/*
 * Checks how a stored window frame is turned into the frame of a new window. The first test feeds
 * parsed JSON straight to the static restore; the others go through a Defaults object built on a
 * temporary folder, to cover the key and the round trip through save.
 */
#include "base/LastWindowPosition.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

// Spans x 0 to 1920 and y 32 to 1080. The top edge is not 0, so clamping to the visible frame can
// be told apart from clamping to zero.
constexpr Rect visible{{0, 32}, {1920, 1048}};
// Differs from the stored frames in origin and size, so a result shows which half was restored and
// which was kept.
constexpr Rect current{{200, 300}, {640, 480}};
constexpr RestoreFlags both{.position = true, .size = true};

std::optional<DefaultsValue> stored(std::string_view json) { return parseDefaultsValue(json); }

TEST(LastWindowPositionTest, Restore) {
  struct Case {
    std::string_view what;
    std::optional<DefaultsValue> value;
    std::optional<Rect> screen;
    RestoreFlags flags;
    std::optional<Rect> expected;
  };
  // In "wider than the screen" the width is first cut from 2500 to 1920, which leaves 0 as the one
  // x that fits. In "an origin alone, off screen" the current width of 640 counts, so x is pulled
  // back from 1800 to 1280.
  const Case cases[] = {
      {"nothing asked", stored("[10, 40, 800, 600]"), visible, {}, std::nullopt},
      {"nothing stored", std::nullopt, visible, both, std::nullopt},
      {"one element", stored("[10]"), visible, both, std::nullopt},
      {"a string in it", stored(R"([10, "40", 800, 600])"), visible, both, std::nullopt},
      {"not an array", stored(R"({"x": 10})"), visible, both, std::nullopt},
      {"no screen", stored("[10, 40, 800, 600]"), std::nullopt, both, std::nullopt},
      {"inside", stored("[10.5, 40, 800, 600]"), visible, both, Rect{{10.5, 40}, {800, 600}}},
      {"wider than the screen", stored("[10, 40, 2500, 600]"), visible, both, Rect{{0, 40}, {1920, 600}}},
      {"partly off screen", stored("[1500, 900, 800, 600]"), visible, both, Rect{{1120, 480}, {800, 600}}},
      {"above the panel", stored("[-30, 0, 800, 600]"), visible, both, Rect{{0, 32}, {800, 600}}},
      {"size only", stored("[1500, 900, 800, 600]"), visible, {.size = true}, Rect{{200, 300}, {800, 600}}},
      {"position only", stored("[10, 40, 800, 600]"), visible, {.position = true}, Rect{{10, 40}, {640, 480}}},
      {"an origin alone", stored("[10, 40]"), visible, both, Rect{{10, 40}, {640, 480}}},
      {"an origin alone, off screen", stored("[1800, 40]"), visible, both, Rect{{1280, 40}, {640, 480}}},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(LastWindowPosition::restore(test.value, current, test.screen, test.flags), test.expected) << test.what;
  }
}

TEST(LastWindowPositionTest, ReadsItsKeyFromTheDefaults) {
  testing::ManualMainQueue queue;
  testing::TemporaryFolder folder;
  Defaults defaults(folder.path(), queue);
  EXPECT_EQ(LastWindowPosition::shared().positionKey(), "NSWindowLastPosition");
  // With nothing stored yet there is no frame to give, even though a screen and both flags are
  // passed.
  EXPECT_EQ(LastWindowPosition::shared().restoredFrame(defaults, current, visible, both), std::nullopt);
  defaults.set("NSWindowLastPosition", DefaultsValue::Array{10.0, 40.0, 800.0, 600.0});
  EXPECT_EQ(LastWindowPosition::shared().restoredFrame(defaults, current, visible, both),
            (Rect{{10, 40}, {800, 600}}));
}

TEST(LastWindowPositionTest, ASavedFrameRestoresAsItWas) {
  testing::ManualMainQueue queue;
  testing::TemporaryFolder folder;
  Defaults defaults(folder.path(), queue);
  // Lies wholly inside the visible frame, so no clamping hides a difference; the half in x checks
  // that fractions survive.
  const Rect saved{{120.5, 64}, {900, 700}};
  LastWindowPosition::shared().save(defaults, saved);
  EXPECT_EQ(LastWindowPosition::shared().restoredFrame(defaults, current, visible, both), saved);
  // Asking for the size alone must leave the window at its current origin, although a position is
  // stored too.
  EXPECT_EQ(LastWindowPosition::shared().restoredFrame(defaults, current, visible, {.size = true}),
            (Rect{current.origin, saved.size}));
}

}  // namespace
}  // namespace vorlix
