#pragma once

// What a surface keeps of the pointer: the buttons held, the cell last
// reported to the child, the scroll not yet turned into rows, the cell and
// position of the last left press and the modifiers last delivered. Main
// thread only; the click pin is set and dropped under the renderer-state
// mutex.
//
// The click pin is tracked in the page list of the screen it went down on,
// which a full reset may free (the alternate screen) while the pin is held.
// The screen's serial tells whether that screen still exists, also when a
// new screen sits at its address: a pin on a screen that is gone is let go
// of without touching its freed list.

#include <array>
#include <cstdint>
#include <optional>

#include "base/Error.h"
#include "input/MouseButton.h"
#include "input/Mods.h"
#include "platform/loop/MonotonicTime.h"
#include "renderer/RenderState.h"
#include "terminal/Coordinate.h"
#include "terminal/Terminal.h"
#include "terminal/TrackedPin.h"

namespace nimbrel::surface {

class MouseState {
 public:
  // The state of a surface showing `terminal`, which must outlive it.
  explicit MouseState(terminal::Terminal& terminal) noexcept : terminal_(&terminal) {}
  ~MouseState() { dropClickPin(); }
  MouseState(const MouseState&) = delete;
  MouseState& operator=(const MouseState&) = delete;

  // Makes `pin`, a cell of the active screen, the click pin, replacing the
  // old one. OutOfMemory, with the old one dropped.
  [[nodiscard]] Result<void> setClickPin(const terminal::Pin& pin) noexcept;
  // The click pin while its screen is the active one; null otherwise, and
  // a pin whose screen is gone is dropped.
  const terminal::Pin* clickPin() noexcept;
  void dropClickPin() noexcept;

  // The state last delivered for each button, by its number.
  std::array<input::MouseButtonState, input::mouse_button_count> button_states{};
  // The viewport cell of the last event that passed the report gates,
  // whether or not a report went out; none before the first.
  std::optional<renderer::MouseState::Cell> last_reported_cell;
  // Scroll not yet turned into columns and rows, in pixels.
  double scroll_remainder_x = 0;
  double scroll_remainder_y = 0;
  // Where and when the last left press went down, in surface pixels.
  double click_x = 0;
  double click_y = 0;
  platform::MonotonicTime click_time;
  // The rapid left clicks of the current press, 0 to 3 (0: none counted),
  // and the screen it went down on.
  std::uint8_t left_click_count = 0;
  terminal::ScreenKey left_click_screen = terminal::ScreenKey::primary;
  // The pointer's last position, in surface pixels; (-1, -1) while it is
  // outside the surface.
  terminal::Coordinate::Surface position{.x = -1, .y = -1};
  input::Mods mods;
  // Hidden while the user types (mouse-hide-while-typing).
  bool hidden = false;
  input::MousePressure pressure_stage = input::MousePressure::none;

  // Whether a button is held down.
  bool anyButtonPressed() const noexcept;

 private:
  terminal::Terminal* terminal_;
  terminal::TrackedPin click_pin_;
  std::uint64_t click_screen_ = 0;  // the serial of the click pin's screen
};

}  // namespace nimbrel::surface
