/*
 * Checks the split arithmetic on worked numbers, then whole trees laid out through
 * SplitTreeLayout. Trees are parsed from short texts such as H(A,V(B,C)), and the NamedViews
 * object given to the parser later finds the views by name. The direct geometry calls leave the
 * metrics at their defaults, so the expected numbers rest on a one-point line, a one-point snap
 * and a least size of 10.
 */
#include "terminal/splits/SplitDividerGeometry.h"

#include <gtest/gtest.h>

#include <optional>

#include "terminal/splits/SplitTreeLayout.h"
#include "terminal/testing/NamedSplitTree.h"

namespace vorlix {
namespace {

using testing::NamedView;
using testing::NamedViews;
using testing::parseTree;

constexpr SplitViewDirection horizontal = SplitViewDirection::horizontal;
constexpr SplitViewDirection vertical = SplitViewDirection::vertical;

TEST(SplitViewLayout, SnapsTheFirstPaneDownAndStartsTheSecondHalfALineLater) {
  struct Case {
    SplitViewDirection direction;
    Size offered;
    double ratio;
    SplitRect first;
    SplitRect second;
    Point centre;
  };
  // 800 at 0.5 gives 399.5, snapped to 399, while 801 gives exactly 400 and loses nothing. The
  // stacked case gives 200 * 0.25 - 0.5 = 49.5, snapped to 49.
  const Case cases[] = {
      {horizontal, {800, 600}, 0.5, {0, 0, 399, 600}, {399.5, 0, 400.5, 600}, {399, 300}},
      {horizontal, {801, 600}, 0.5, {0, 0, 400, 600}, {400.5, 0, 400.5, 600}, {400, 300}},
      {vertical, {300, 200}, 0.25, {0, 0, 300, 49}, {0, 49.5, 300, 150.5}, {150, 49}},
  };
  for (const Case& c : cases) {
    const SplitViewLayout layout = splitViewLayout(c.direction, c.offered, c.ratio);
    EXPECT_EQ(layout.first, c.first) << c.offered.width;
    EXPECT_EQ(layout.second, c.second) << c.offered.width;
    EXPECT_EQ(layout.dividerCentre, c.centre) << c.offered.width;
  }
}

TEST(SplitViewLayout, PutsTheLineInAnElevenPointHitAreaAcrossTheWholeSplit) {
  // The divider's centre is 399, so the line runs from 398.5 to 399.5 and the hit area adds 5 on
  // each side. Rounding both edges of the line gives 399 and 400, which keeps it one pixel wide.
  const SplitViewLayout layout = splitViewLayout(horizontal, {800, 600}, 0.5);
  EXPECT_EQ(layout.line, (SplitRect{398.5, 0, 1, 600}));
  EXPECT_EQ(layout.hit, (SplitRect{393.5, 0, 11, 600}));
  EXPECT_EQ(pixelAligned(layout.line), (SplitRect{399, 0, 1, 600}));
}

TEST(DividerDrag, WritesWholePointsWithinTheLeastSizeAndNothingWithoutAMove) {
  struct Case {
    double extent;
    double ratio;
    double pointer;
    std::optional<double> written;
  };
  // In the 400-point rows the divider stands at 200. A pointer at 3 is raised to 10, giving 10 /
  // 400 = 0.025, and one at 1000 is held at 390, giving 0.975.
  const Case cases[] = {
      {20, 0.5, 3, std::nullopt},    // too small to leave both panes 10 points
      {20, 0.5, 15, std::nullopt},
      {400, 0.5, 3, 0.025},          // clamped to the least size
      {400, 0.5, 1000, 0.975},       // past the far edge
      {400, 0.5, 200.4, std::nullopt},  // the same whole point
      {400, 0.5, 200.5, 201.0 / 400},   // halves round away from zero
      {400, 0.5, 150, 0.375},
  };
  // Each row runs in both directions with 50 and 7 on the other axis. Code that read the wrong
  // axis throughout would return 10 / 50 = 0.2, which no row expects.
  for (const Case& c : cases) {
    EXPECT_EQ(dividerDragRatio(horizontal, {c.extent, 50}, c.ratio, {c.pointer, 7}), c.written) << c.pointer;
    EXPECT_EQ(dividerDragRatio(vertical, {50, c.extent}, c.ratio, {7, c.pointer}), c.written) << c.pointer;
  }
}

TEST(DividerAccessibility, StepsByTwoAndAHalfPercentWithinATenthOfEitherEnd) {
  // The plain sums would be 0.915 here and 0.095 for the decrement from 0.12, both outside the
  // limits.
  EXPECT_DOUBLE_EQ(incrementedSplitRatio(0.89), 0.9);
  EXPECT_DOUBLE_EQ(incrementedSplitRatio(0.9), 0.9);
  EXPECT_DOUBLE_EQ(incrementedSplitRatio(0.5), 0.525);
  EXPECT_DOUBLE_EQ(decrementedSplitRatio(0.12), 0.1);
  EXPECT_DOUBLE_EQ(decrementedSplitRatio(0.5), 0.475);
}

TEST(DividerAccessibility, ReadsTheWholePercentAndNamesTheDirection) {
  const SplitDividerAccessibility across = splitDividerAccessibility(horizontal, 0.5);
  EXPECT_EQ(across.label, "Horizontal split divider");
  EXPECT_EQ(across.hint, "Drag to resize the left and right panes");
  EXPECT_EQ(across.value, "50%");
  // The percentage is cut, not rounded: 89.9 reads as 89.
  const SplitDividerAccessibility stacked = splitDividerAccessibility(vertical, 0.899);
  EXPECT_EQ(stacked.label, "Vertical split divider");
  EXPECT_EQ(stacked.hint, "Drag to resize the top and bottom panes");
  EXPECT_EQ(stacked.value, "89%");
}

TEST(SplitViewDirectionCoding, RoundTripsAndRefusesAnythingButOneKnownKey) {
  for (const SplitViewDirection direction : {horizontal, vertical}) {
    EXPECT_EQ(decodeSplitViewDirection(encodeSplitViewDirection(direction)), direction);
  }
  // An unknown key beside a known one is ignored. On its own it leaves no known key, so it fails
  // with the same message as an empty object or both directions at once.
  EXPECT_EQ(decodeSplitViewDirection(nlohmann::json::parse(R"({"vertical": {}, "other": 1})")), vertical);
  for (const char* coded : {R"({})", R"({"other": {}})", R"({"horizontal": {}, "vertical": {}})"}) {
    const auto decoded = decodeSplitViewDirection(nlohmann::json::parse(coded));
    ASSERT_FALSE(decoded.has_value()) << coded;
    EXPECT_EQ(decoded.error().kind, SplitTreeCodingError::Kind::typeMismatch);
    EXPECT_EQ(decoded.error().message, "Invalid number of keys found, expected one.");
  }
}

// Nested splits lay out as nested split views, each inside its parent's
// rectangle; widgets take whole pixels with the line's column between them.
TEST(SplitTreeLayout, NestsEachSplitInTheRectangleItsParentGives) {
  // The outer split gives A 399 points and leaves a rectangle from 399.5, 400.5 wide, to the inner
  // one. That splits its height as 600 * 0.5 - 0.5 = 299.5, snapped to 299, so C starts at 299.5.
  NamedViews views;
  const auto tree = parseTree("H(A,V(B,C))", views);
  const auto layout = SplitTreeLayout<NamedView>::of(tree, {800, 600});
  ASSERT_EQ(layout.panes.size(), 3U);
  EXPECT_EQ(layout.paneOf(*views("A"))->rect, (SplitRect{0, 0, 399, 600}));
  EXPECT_EQ(layout.paneOf(*views("B"))->model, (SplitRect{399.5, 0, 400.5, 299}));
  // The rect is the model with its edges rounded: 399.5 becomes 400 and 800 stays, so the width
  // drops to 400 and the column at 399 is left to the line.
  EXPECT_EQ(layout.paneOf(*views("B"))->rect, (SplitRect{400, 0, 400, 299}));
  EXPECT_EQ(layout.paneOf(*views("C"))->model, (SplitRect{399.5, 299.5, 400.5, 300.5}));
  EXPECT_EQ(layout.paneOf(*views("C"))->rect, (SplitRect{400, 300, 400, 300}));
  ASSERT_EQ(layout.dividers.size(), 2U);
  EXPECT_EQ(layout.dividers[0].path, SplitPath{});
  // A path leads from the root to a split, so the root's divider has the empty path and the inner
  // one is a single step right. Its centre lies at 399.5 + 400.5 / 2 = 599.75.
  const auto* inner = layout.dividerAt({{SplitPath::Component::right}});
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->split, (SplitRect{399.5, 0, 400.5, 600}));
  EXPECT_EQ(inner->centre, (Point{599.75, 299}));
  EXPECT_EQ(pixelAligned(inner->line), (SplitRect{400, 299, 400, 1}));
  EXPECT_FALSE(layout.drawsPartOfTree);
}

TEST(SplitTreeLayout, DrawsOnlyTheZoomedNodeOverTheWholeView) {
  NamedViews views;
  const auto tree = parseTree("H(A,V(B,C)) zoom=B", views);
  // Panes outside the zoomed node stay in the layout but are marked as not shown, which is why A
  // and C can still be looked up.
  const auto layout = SplitTreeLayout<NamedView>::of(tree, {800, 600});
  EXPECT_TRUE(layout.drawsPartOfTree);
  EXPECT_TRUE(layout.dividers.empty());
  EXPECT_FALSE(layout.paneOf(*views("A"))->shown);
  EXPECT_FALSE(layout.paneOf(*views("C"))->shown);
  EXPECT_EQ(layout.paneOf(*views("B"))->rect, (SplitRect{0, 0, 800, 600}));

  // Zooming a split keeps its own divider. The path still counts from the tree's root, while the
  // centre is measured in the whole view: 800 / 2 = 400 across.
  const auto zoomedSplit = SplitTreeLayout<NamedView>::of(parseTree("H(A,V(B,C)) zoom=V(B,C)", views), {800, 600});
  ASSERT_EQ(zoomedSplit.dividers.size(), 1U);
  EXPECT_EQ(zoomedSplit.dividers[0].path, SplitPath{{SplitPath::Component::right}});
  EXPECT_EQ(zoomedSplit.dividers[0].centre, (Point{400, 299}));
}

TEST(SplitTreeLayout, OfTheEmptyTreeHasNothing) {
  const auto layout = SplitTreeLayout<NamedView>::of({}, {800, 600});
  EXPECT_TRUE(layout.panes.empty());
  EXPECT_TRUE(layout.dividers.empty());
}

}  // namespace
}  // namespace vorlix
