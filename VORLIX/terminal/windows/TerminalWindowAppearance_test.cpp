/*
 * Runs the appearance functions over tables of cases, each row named or printed so that a failure
 * tells which one broke. Colours, trees and rectangles are built by hand and the one window is a
 * fake, so no core or real screen is involved. The expected numbers for positions follow from the
 * visible frame and window size set at the top of that test, and change with them.
 */
#include "terminal/windows/TerminalWindowAppearance.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/testing/FakeWindowSystem.h"

namespace vorlix {
namespace {

using Blur = Config::BackgroundBlur;

TEST(TerminalWindowAppearance, BackgroundIsOpaqueOnlyWhenNothingShowsThrough) {
  const Rgba navy{0.2, 0.4, 0.6};
  const Rgba fallback{0.1, 0.1, 0.1};
  // The result shared by the see-through rows: the terminal's own colour plays no part in them.
  const Rgba clear{1, 1, 1, 0.001};
  struct Case {
    const char* name;
    WindowBackgroundInput input;
    WindowBackground expected;
  };
  // A row's input reads opacity, blur, full screen, controller toggle, terminal colour, fallback;
  // its result reads opaque, colour, blur. The full-screen row passes a half-transparent navy and
  // expects the solid one, which checks that the alpha is raised to 1.
  const Case cases[] = {
      {"full opacity", {1, {Blur::Disabled{}}, false, false, navy, fallback}, {true, navy, false}},
      {"full opacity without a colour", {1, {Blur::Radius{20}}, false, false, std::nullopt, fallback},
       {true, fallback, false}},
      {"full opacity under glass", {1, {Blur::MacosGlassRegular{}}, false, false, navy, fallback}, {false, clear, false}},
      {"half with a radius", {0.5, {Blur::Radius{20}}, false, false, navy, fallback}, {false, clear, true}},
      {"half, blur disabled", {0.5, {Blur::Disabled{}}, false, false, navy, fallback}, {false, clear, true}},
      {"half under clear glass", {0.5, {Blur::MacosGlassClear{}}, false, false, navy, fallback}, {false, clear, false}},
      {"full screen", {0.5, {Blur::Radius{20}}, true, false, Rgba{0.2, 0.4, 0.6, 0.5}, fallback}, {true, navy, false}},
      {"the controller's toggle", {0.2, {Blur::MacosGlassClear{}}, false, true, navy, fallback}, {true, navy, false}},
  };
  for (const Case& c : cases) EXPECT_EQ(windowBackground(c.input), c.expected) << c.name;
}

TEST(TerminalWindowAppearance, OpacityIsClampedSoTheWindowNeverVanishes) {
  const struct {
    double opacity;
    double alpha;
  } cases[] = {{0, 0.001}, {-1, 0.001}, {0.4, 0.4}, {1, 1}, {1.5, 1}};
  // Exact comparison works because clamping returns either the given number or one of the two
  // limits, with no arithmetic on it.
  for (const auto& c : cases) EXPECT_EQ(withBackgroundOpacity(Rgba{0.3, 0.2, 0.1}, c.opacity).alpha, c.alpha) << c.opacity;
}

TEST(TerminalWindowAppearance, ChromeIsLightOnlyAboveMiddleBrightness) {
  const struct {
    const char* hex;
    bool dark;
  } cases[] = {{"#7f7f7f", true}, {"#808080", false}, {"#336699", true}, {"#000000", true}, {"#e0e0e0", false}, {"#ffffff", false}};
  // The limit lies between the first two greys: 127/255 is about 0.498 and stays dark, 128/255 is
  // about 0.502 and turns light.
  for (const auto& c : cases) EXPECT_EQ(chromeIsDark(*Rgba::fromHexString(c.hex)), c.dark) << c.hex;
  // Exactly the middle counts as dark, since light chrome needs a luminance strictly above 0.5.
  EXPECT_TRUE(chromeIsDark(Rgba{0.5, 0.5, 0.5}));
  EXPECT_FALSE(chromeIsDark(Rgba{0.51, 0.51, 0.51}));
}

// backgroundPane is a template over the view type, so an empty struct is enough; panes are told
// apart by identity, not by content.
struct Pane {};
using PaneTree = SplitTree<Pane>;
using PaneNode = PaneTree::Node;

TEST(TerminalWindowAppearance, TheBackgroundPaneIsTheFocusedOneOnlyWhileItReachesTheTop) {
  const auto top = std::make_shared<Pane>();
  const auto bottom = std::make_shared<Pane>();
  // Never put into a tree, so the search for it finds no leaf and the top-left pane is used.
  const auto outside = std::make_shared<Pane>();
  const auto leaf = [](const std::shared_ptr<Pane>& pane) { return PaneNode::makeLeaf(pane); };
  const PaneTree stacked(PaneNode::makeSplit(SplitDirection::vertical, 0.5, leaf(top), leaf(bottom)), nullptr);
  // The same two panes in a row: here the one called bottom is on the right and reaches the top
  // edge, so it keeps the role when focused.
  const PaneTree sideBySide(PaneNode::makeSplit(SplitDirection::horizontal, 0.5, leaf(top), leaf(bottom)), nullptr);
  struct Case {
    const char* name;
    // Held by reference, so the trees must be declared before the cases and outlive them.
    const PaneTree& tree;
    std::shared_ptr<Pane> focused;
    std::shared_ptr<Pane> expected;
  };
  const PaneTree empty;
  const Case cases[] = {
      {"bottom of a stack", stacked, bottom, top},
      {"top of a stack", stacked, top, top},
      {"right of a row", sideBySide, bottom, bottom},
      {"focus elsewhere", stacked, outside, top},
      {"no focus", stacked, nullptr, top},
      {"no panes", empty, top, nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(backgroundPane(c.tree, c.focused), c.expected) << c.name;
}

TEST(TerminalWindowAppearance, TheConfiguredOffsetCountsDownFromTheVisibleTopLeftAndStaysOnScreen) {
  // y up: the visible frame's top is at 870.
  const Rect visible{{0, 0}, {1440, 870}};
  const Rect window{{300, 300}, {800, 600}};
  struct Case {
    const char* name;
    std::optional<std::int16_t> x, y;
    Rect frame;
    std::optional<Point> origin;
  };
  // With the visible top at 870 and a height of 600, offset 0 gives 870 - 600 = 270. An offset of
  // 2000 would give -1730 and is raised to 0; 5000 to the right is pulled back to 1440 - 800 =
  // 640; -50 would put y at 320 and is lowered to 270. One offset alone gives no position, even
  // when it is zero.
  const Case cases[] = {
      {"top-left", 0, 0, window, Point{0, 270}},
      {"an offset", 100, 50, window, Point{100, 220}},
      {"below the bottom", 0, 2000, window, Point{0, 0}},
      {"past the right", 5000, 0, window, Point{640, 270}},
      {"negative", -50, -50, window, Point{0, 270}},
      {"larger than the screen keeps its top-left edge on it", 0, 0, {{0, 0}, {2000, 1000}}, Point{-560, -130}},
      {"x alone", 0, std::nullopt, window, std::nullopt},
      {"y alone", std::nullopt, 0, window, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(configuredWindowOrigin(c.x, c.y, visible, c.frame), c.origin) << c.name;
}

TEST(TerminalWindowAppearance, PlacingMovesTheWindowOnlyWithBothOffsetsAndAScreen) {
  const Screen screen = testing::fakeScreen({1440, 900}, 30);
  testing::FakeWindowOf<> window;
  window.windowFrame = {{300, 300}, {800, 600}};

  // A screen is at hand but one offset is missing, so the window must not move along the other
  // axis either.
  EXPECT_FALSE(applyWindowPosition(window, 0, std::nullopt, screen));
  // The fake window reports no screen of its own, so without a fallback there is nothing to place
  // it on.
  EXPECT_FALSE(applyWindowPosition(window, 0, 0, std::nullopt));
  // Counts frame changes, so a refused call that set the same frame again would still be caught.
  EXPECT_EQ(window.setFrames, 0);

  EXPECT_TRUE(applyWindowPosition(window, 0, 0, screen));
  EXPECT_EQ(window.frame().origin, (Point{screen.visibleFrame.minX(), screen.visibleFrame.maxY() - 600}));
  // Placing replaces just the origin; the size passes through unchanged.
  EXPECT_EQ(window.frame().size, (Size{800, 600}));
}

TEST(TerminalWindowAppearance, OnlyAPositiveStoredNumberFloatsTheWindow) {
  const struct {
    const char* name;
    std::optional<DefaultsValue> stored;
    WindowLevel level;
  } cases[] = {
      {"absent", std::nullopt, WindowLevel::normal},   {"a string", DefaultsValue("3"), WindowLevel::normal},
      {"a flag", DefaultsValue(true), WindowLevel::normal}, {"zero", DefaultsValue(0), WindowLevel::normal},
      {"three", DefaultsValue(3), WindowLevel::floating},  {"a real", DefaultsValue(3.0), WindowLevel::floating},
  };
  // The kind of the stored value matters as much as its amount: the text "3" is not parsed and
  // true is not taken as 1, while an integer and a real both count.
  for (const auto& c : cases) EXPECT_EQ(windowLevelFromDefault(c.stored), c.level) << c.name;
}

TEST(TerminalWindowAppearance, TheShortcutLabelIsEmptyWithoutOneAndSpacedOtherwise) {
  EXPECT_EQ(keyEquivalentLabelText(std::nullopt), "");
  // An empty shortcut that is present still gets its space; only a missing one gives an empty
  // label.
  EXPECT_EQ(keyEquivalentLabelText(""), " ");
  EXPECT_EQ(keyEquivalentLabelText("Alt+1"), "Alt+1 ");
}

}  // namespace
}  // namespace vorlix
