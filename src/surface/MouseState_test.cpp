/*
 * Checks the values a new surface's mouse state starts with, and that anyButtonPressed looks at
 * each entry of button_states.
 */
#include "surface/MouseState.h"

#include <gtest/gtest.h>

#include "surface/TestSurface.h"

namespace nimbrel::surface {
namespace {

using input::MouseButton;
using input::MouseButtonState;

TEST(MouseState, ANewSurfaceHoldsNoButtonAndNoClick) {
  TestSurface s(10, 4);
  MouseState& mouse = s.surface->mouse;
  EXPECT_FALSE(mouse.anyButtonPressed());
  for (const MouseButtonState state : mouse.button_states) EXPECT_EQ(state, MouseButtonState::release);
  // With no pin set this returns before any screen is looked up.
  EXPECT_EQ(mouse.clickPin(), nullptr);
  EXPECT_EQ(mouse.left_click_count, 0);
  EXPECT_EQ(mouse.left_click_screen, terminal::ScreenKey::primary);
  EXPECT_EQ(mouse.pressure_stage, input::MousePressure::none);
  EXPECT_FALSE(mouse.last_reported_cell.has_value());
  EXPECT_EQ(mouse.scroll_remainder_x, 0);
  EXPECT_EQ(mouse.scroll_remainder_y, 0);
  EXPECT_EQ(mouse.click_time.total(), 0U);
  EXPECT_EQ(mouse.position, (terminal::Coordinate::Surface{.x = -1, .y = -1}));
  EXPECT_FALSE(mouse.hidden);
}

TEST(MouseState, AnyButtonPressedSeesEveryButton) {
  TestSurface s(10, 4);
  MouseState& mouse = s.surface->mouse;
  // One button is down at a time and let go again before the next, so a scan that skipped an entry
  // would fail at that number, and a press left behind would fail the second check.
  for (std::size_t button = 0; button < input::mouse_button_count; ++button) {
    mouse.button_states[button] = MouseButtonState::press;
    EXPECT_TRUE(mouse.anyButtonPressed()) << button;
    mouse.button_states[button] = MouseButtonState::release;
    EXPECT_FALSE(mouse.anyButtonPressed()) << button;
  }
}

}  // namespace
}  // namespace nimbrel::surface
