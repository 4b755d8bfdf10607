/*
 * Checks how a pane turns pointer events into calls of the core and into its own published state.
 * Where the calls matter, a test swaps the pane's pointerInput for a RecordedPointer and compares
 * the lines it writes with the expected ones. The wheel test lets the scrolls reach the real core
 * instead and reads the viewport back. Each test starts its pane through the fixture, on a manual
 * main queue that the fixture drains once the pane is gone.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <limits>
#include <sstream>
#include <thread>

#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/testing/CoreForTests.h"
#include "bridge/testing/RecordedPointer.h"

namespace vorlix {
namespace {

using testing::ManualMainQueue;
using testing::RecordedPointer;
using testing::TemporaryFolder;
using testing::viewportText;
using namespace std::chrono_literals;

class SurfaceMouseTest : public ::testing::Test {
 protected:
  // The pane goes first and the queue is drained after it, so whatever its going leaves on the
  // queue still runs while the app and the folder exist.
  void TearDown() override {
    pane.reset();
    queue.runUntilIdle();
  }

  // Replaces the pane of an earlier call. A failed ASSERT here leaves this helper alone; the
  // calling test carries on.
  void start(std::string command) {
    SurfaceConfiguration configuration;
    configuration.command = std::move(command);
    pane = SurfaceViewModel::create(*app, configuration);
    ASSERT_NE(pane->surface(), nullptr);
  }

  // Declared first and so destroyed last: the app and the pane below may still need the queue as
  // they go.
  ManualMainQueue queue;
  TemporaryFolder folder;
  std::shared_ptr<App> app = testing::makeApp(folder, "");
  std::shared_ptr<SurfaceViewModel> pane;
};

constexpr auto left = Input::MouseButton::left;
constexpr auto press = Input::MouseState::press;
constexpr auto release = Input::MouseState::release;
const Input::Mods shift{Input::Mods::shift};

// One row: what is done to a fresh pane and the lines the recorder should hold afterwards, in
// order. Scroll, position and button lines end with the modifiers as a number, so shift shows as
// 1.
struct PointerCase {
  const char* name;
  std::function<void(SurfaceViewModel&)> act;
  std::vector<std::string> sent;
};

// A left click after the click-to-focus decision, as the view makes it.
void click(SurfaceViewModel& pane, bool firstResponder, bool windowActive) {
  // The press is held back after focusOnly, but the release below is passed on in every case:
  // swallowing it is the pane's part, and that is what the rows check.
  if (pane.leftMouseDownFocus(WindowContext::standIn(), firstResponder, windowActive) != SurfaceViewModel::FocusingClick::focusOnly) {
    pane.mouseButton(press, left, {});
  }
  pane.mouseButton(release, left, {});
}

TEST_F(SurfaceMouseTest, PointerInputReachesTheCoreAsItsValues) {
  const std::vector<PointerCase> cases = {
      {"a precise scroll is doubled", [](auto& p) { p.scrollWheel(1.5, -3, true, Input::Momentum::none); },
       {"scroll 3 -6 1"}},
      {"a notch goes as it is", [](auto& p) { p.scrollWheel(0, 1, false, Input::Momentum::none); }, {"scroll 0 1 0"}},
      {"momentum lies above the precise bit", [](auto& p) { p.scrollWheel(1, 0, true, Input::Momentum::changed); },
       {"scroll 2 0 7"}},
      {"leaving with a button held sends nothing", [](auto& p) { p.mouseExited(true, {}); }, {}},
      {"leaving sends the pointer away", [](auto& p) { p.mouseExited(false, shift); }, {"position -1 -1 1"}},
      {"entering and moving send where", [](auto& p) {
         // The pane sends a position for entering as well as for moving, hence two lines from two
         // calls.
         p.mouseEntered({10, 20.5}, {});
         p.mouseMoved({11, 2}, shift);
       },
       {"position 10 20.5 0", "position 11 2 1"}},
      {"a left release ends the pressure", [](auto& p) { p.mouseButton(release, left, shift); },
       {"button release left 1", "pressure 0 0"}},
      {"a focusing click in the active window reaches nobody", [](auto& p) { click(p, false, true); }, {}},
      {"the next click acts", [](auto& p) {
         // This click sends nothing and uses up its own suppression; the three expected lines are
         // those of the second click.
         click(p, false, true);
         click(p, true, true);
       },
       {"button press left 0", "button release left 0", "pressure 0 0"}},
      {"a focusing click in an inactive window acts", [](auto& p) { click(p, false, false); },
       {"button press left 0", "button release left 0", "pressure 0 0"}},
      {"a press on the focused pane clears a pending suppression", [](auto& p) {
         // Leaves a suppression pending with no release to use it up. The press on the focused
         // pane then clears it, so the release of that click arrives.
         p.leftMouseDownFocus(WindowContext::standIn(), false, true);
         click(p, true, true);
       },
       {"button press left 0", "button release left 0", "pressure 0 0"}},
  };
  for (const PointerCase& example : cases) {
    // A new pane for each row, so a suppression left by one row cannot reach the next.
    start("sleep 1000");
    std::vector<std::string> sent;
    // Put in before the first event: the pane keeps an input it finds and would otherwise make one
    // that calls the core.
    pane->pointerInput = std::make_unique<RecordedPointer>(sent);
    example.act(*pane);
    EXPECT_EQ(sent, example.sent) << example.name;
  }
}

TEST_F(SurfaceMouseTest, WithoutASurfaceOnlyTheTrackerFollowsThePointer) {
  start("sleep 1000");
  std::vector<std::string> sent;
  // The recorder is put in although the surface is gone, so the empty list at the end shows that
  // the missing surface alone stops the calls.
  pane->surfaceModel.reset();
  pane->pointerInput = std::make_unique<RecordedPointer>(sent);
  pane->mouseEntered({3, 4}, {});
  EXPECT_TRUE(pane->mouseTracker.mouseOverSurface.get());
  EXPECT_EQ(pane->mouseTracker.mouseLocationInSurface.get(), (Point{3, 4}));
  pane->mouseExited(false, {});
  EXPECT_FALSE(pane->mouseTracker.mouseOverSurface.get());
  EXPECT_EQ(pane->mouseTracker.mouseLocationInSurface.get(), std::nullopt);
  // A right press, so no left release handling is involved: false comes from there being no input
  // to ask.
  EXPECT_FALSE(pane->mouseButton(press, Input::MouseButton::right, {}));
  EXPECT_EQ(sent, std::vector<std::string>{});
}

TEST_F(SurfaceMouseTest, ShapesWithoutAStyleLeaveThePointerAsItWas) {
  start("sleep 1000");
  int published = 0;
  const Connection counting = pane->pointerStyleState.pointerStyle.changed.connect([&](const CursorStyle&) { ++published; });
  const std::vector<std::pair<std::int32_t, CursorStyle>> steps = {
      {NIMBREL_MOUSE_SHAPE_POINTER, CursorStyle::link},         {NIMBREL_MOUSE_SHAPE_HELP, CursorStyle::link},
      {NIMBREL_MOUSE_SHAPE_NWSE_RESIZE, CursorStyle::link},     {30, CursorStyle::link},
      {-1, CursorStyle::link},                                  {NIMBREL_MOUSE_SHAPE_POINTER, CursorStyle::link},
      {NIMBREL_MOUSE_SHAPE_NS_RESIZE, CursorStyle::resizeUpDown}, {NIMBREL_MOUSE_SHAPE_DEFAULT, CursorStyle::defaultStyle},
  };
  for (const auto& [shape, style] : steps) {
    pane->setCursorShape(shape);
    EXPECT_EQ(pane->pointerStyleState.pointerStyle.get(), style) << shape;
  }
  // Eight steps publish three times: link, resizeUpDown and defaultStyle. Four shapes have no
  // style, and the second POINTER sets the value already there.
  EXPECT_EQ(published, 3);
}

// A window controller's answers, as the test sets them.
struct SetContext final : WindowContext {
  bool palette = false;
  bool follows = false;
  bool commandPaletteIsShowing() const override { return palette; }
  bool focusFollowsMouse() const override { return follows; }
};

TEST_F(SurfaceMouseTest, FocusFollowsTheMouseOnlyInTheActiveWindowWithoutThePalette) {
  struct Case {
    bool palette, follows, windowActive, focused, moves;
  };
  // The first row meets all the conditions; each later row breaks exactly one of them: the
  // setting, the palette, the active window, and the pane not yet being focused.
  const Case cases[] = {
      {false, true, true, false, true},  {false, false, true, false, false}, {true, true, true, false, false},
      {false, true, false, false, false}, {false, true, true, true, false},
  };
  start("sleep 1000");
  for (const Case& example : cases) {
    SetContext context;
    context.palette = example.palette;
    context.follows = example.follows;
    // Set directly, so that no focus change has to be played through for the row.
    pane->focused = example.focused;
    EXPECT_EQ(pane->focusFollowsMouse(context, example.windowActive), example.moves)
        << example.palette << example.follows << example.windowActive << example.focused;
  }
}

TEST_F(SurfaceMouseTest, WhileThePaletteShowsAClickFocusesNothingAndKeepsASuppressedRelease) {
  start("sleep 1000");
  std::vector<std::string> sent;
  pane->pointerInput = std::make_unique<RecordedPointer>(sent);
  ASSERT_EQ(pane->leftMouseDownFocus(WindowContext::standIn(), false, true), SurfaceViewModel::FocusingClick::focusOnly);
  SetContext palette;
  palette.palette = true;
  // This press must leave the flag of the focusing click before it alone; clearing it would let
  // the release below reach the core without its press.
  EXPECT_EQ(pane->leftMouseDownFocus(palette, false, true), SurfaceViewModel::FocusingClick::notFocusing);
  pane->mouseButton(release, left, {});
  EXPECT_EQ(sent, std::vector<std::string>{});
}

// The numbers `seq` wrote that the viewport shows; the smallest of them.
long smallestNumberShown(const std::string& text) {
  std::istringstream rows(text);
  // Without any number the largest long comes back, so a blank viewport fails the check that
  // scrolling reached a smaller number.
  long smallest = std::numeric_limits<long>::max();
  for (std::string row; std::getline(rows, row);) {
    // Skips rows holding anything but digits and spaces, and rows without a digit, which std::stol
    // would throw on. A row such as "285  " counts as 285.
    if (row.find_first_not_of("0123456789 ") != std::string::npos || row.find_first_of("0123456789") == std::string::npos) {
      continue;
    }
    smallest = std::min(smallest, std::stol(row));
  }
  return smallest;
}

TEST_F(SurfaceMouseTest, WheelNotchesUpScrollIntoTheScrollback) {
  // The sleep takes the shell's place once the numbers are out, so the process lives on and the
  // screen stays as it is.
  start("/bin/sh -c 'seq 1 300; exec sleep 1000'");
  const auto showsAll = [&] {
    // The numbers come from another process, so the queue is run until the last of them shows
    // instead of a fixed number of turns.
    return queue.runUntil([&] { return viewportText(pane->surface()).find("300") != std::string::npos; });
  };
  ASSERT_TRUE(showsAll()) << viewportText(pane->surface());
  const long lastScreenTop = smallestNumberShown(viewportText(pane->surface()));
  // Shows that the 300 rows did not fit, so there is something above to scroll to.
  ASSERT_GT(lastScreenTop, 1);
  for (int notch = 0; notch < 3; ++notch) pane->scrollWheel(0, 1, false, Input::Momentum::none);
  queue.runUntilIdle();
  const std::string scrolled = viewportText(pane->surface());
  EXPECT_LT(smallestNumberShown(scrolled), lastScreenTop) << scrolled;
  // Three notches up must also have moved the last number out at the bottom.
  EXPECT_EQ(scrolled.find("300"), std::string::npos) << scrolled;
}

}  // namespace
}  // namespace vorlix
