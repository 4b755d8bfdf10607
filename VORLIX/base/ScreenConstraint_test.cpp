#include "base/ScreenConstraint.h"

#include <gtest/gtest.h>

namespace vorlix {
namespace {

// A screen of 1920 × 1080 with a 32-point panel along the top.
constexpr Rect visible{{0, 32}, {1920, 1048}};

TEST(ScreenConstraintTest, FitsTheFrameIntoTheVisibleFrame) {
  struct Case {
    Rect frame;
    Rect expected;
  };
  const Case cases[] = {
      // Inside: unchanged.
      {{{100, 100}, {800, 600}}, {{100, 100}, {800, 600}}},
      // Wider than the screen: the visible width, at its minimum x.
      {{{300, 100}, {2500, 600}}, {{0, 100}, {1920, 600}}},
      // Taller too, and above the panel.
      {{{-50, 0}, {2500, 1500}}, {{0, 32}, {1920, 1048}}},
      // Partly off the right and bottom edges: moved back, size kept.
      {{{1500, 900}, {800, 600}}, {{1120, 480}, {800, 600}}},
      // Off the left: to the visible frame's minimum x.
      {{{-200, 500}, {400, 300}}, {{0, 500}, {400, 300}}},
  };
  for (const Case& test : cases) {
    const Rect fitted = constrainToScreen(test.frame, visible);
    EXPECT_EQ(fitted, test.expected) << fitted.minX() << "," << fitted.minY();
    EXPECT_TRUE(visible.contains(fitted));
    // Fitting again changes nothing.
    EXPECT_EQ(constrainToScreen(fitted, visible), fitted);
  }
}

}  // namespace
}  // namespace vorlix
