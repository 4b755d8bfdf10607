/*
 * Exercises the offset store with fake window ids and local store objects instead of the shared
 * one, so no case sees another's entries. Scrolls are reported first, and the saved or restored
 * offset is read back.
 */
#include "terminal/sidebar/TabListScrollOffsets.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "platform/testing/FakeWindowSystem.h"

namespace vorlix {
namespace {

using testing::nextFakeWindowId;

TEST(TabListScrollOffsets, OnlyTheKeyPagesOwnScrollsAreKept) {
  struct Case {
    const char* what;
    bool key, restoring;
    std::optional<double> saved;
  };
  // Only a key page that is not restoring saves its 120; changing either flag leaves the store
  // empty.
  const Case cases[] = {
      {"the key page", true, false, 120},
      {"a background page", false, false, std::nullopt},
      {"the key page's restore", true, true, std::nullopt},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    TabListScrollOffsets offsets;
    const TabGroup frame(nextFakeWindowId());
    offsets.didScroll(&frame, 120, test.key, test.restoring);
    EXPECT_EQ(offsets.saved(frame), test.saved);
  }
}

TEST(TabListScrollOffsets, AnotherPageOfTheFrameRestoresTheSavedOffsetBoundedAndNotWithinHalfAPoint) {
  struct Case {
    const char* what;
    double saved, document, clip, current;
    std::optional<double> target;
  };
  // The limit is document less clip, never below 0: 600 less 400 turns a saved 300 into 200, and
  // 300 less 400 gives 0. The tolerance includes its edge, so from 299.5 nothing moves, while
  // 299.4 is 0.6 away and gets 300.
  const Case cases[] = {
      {"a list as long", 300, 1000, 400, 0, 300},
      {"a shorter list", 300, 600, 400, 0, 200},
      {"a list shorter than its view", 300, 300, 400, 10, 0},
      {"a negative offset", -20, 1000, 400, 50, 0},
      {"half a point away", 300, 1000, 400, 299.5, std::nullopt},
      {"just over half a point away", 300, 1000, 400, 299.4, 300},
      {"there already", 300, 1000, 400, 300, std::nullopt},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    TabListScrollOffsets offsets;
    const WindowId first = nextFakeWindowId();
    TabGroup frame(first);
    ASSERT_TRUE(frame.add(nextFakeWindowId(), TabOrdering::above, first));
    offsets.didScroll(&frame, test.saved, true, false);
    EXPECT_EQ(offsets.restoreTarget(&frame, test.document, test.clip, test.current), test.target);
  }
}

TEST(TabListScrollOffsets, FramesKeepTheirOwnOffsetsAndAnEntryGoesWithItsFrame) {
  TabListScrollOffsets offsets;
  const TabGroup left(nextFakeWindowId());
  auto right = std::make_unique<TabGroup>(nextFakeWindowId());
  offsets.didScroll(&left, 40, true, false);
  offsets.didScroll(right.get(), 80, true, false);
  // The second scroll of the left frame replaces its 40 with 60 and leaves the right frame's 80
  // alone.
  offsets.didScroll(&left, 60, true, false);
  EXPECT_EQ(offsets.saved(left), 60);
  EXPECT_EQ(offsets.saved(*right), 80);
  EXPECT_EQ(offsets.restoreTarget(nullptr, 1000, 100, 0), std::nullopt) << "a page in no frame";

  // Destroying the frame expires its entry, which is then matched by no later frame, even before a
  // new scroll removes it.
  right.reset();
  // A frame made where the old one was does not inherit its offset.
  const TabGroup next(nextFakeWindowId());
  EXPECT_EQ(offsets.saved(next), std::nullopt);
  EXPECT_EQ(offsets.restoreTarget(&next, 1000, 100, 0), std::nullopt);
}

}  // namespace
}  // namespace vorlix
