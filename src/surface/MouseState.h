#pragma once

// What a surface keeps of the pointer for selecting: the cell and position
// of the last left press and the modifiers last delivered. Main thread
// only; the click pin is set and dropped under the renderer-state mutex.
//
// The click pin is tracked in the page list of the screen it went down on,
// which a full reset may free (the alternate screen) while the pin is held.
// The screen's serial tells whether that screen still exists, also when a
// new screen sits at its address: a pin on a screen that is gone is let go
// of without touching its freed list.

#include <cstdint>

#include "base/Error.h"
#include "input/Mods.h"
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

  // Where the left press went down, in surface pixels.
  double click_x = 0;
  // The rapid left clicks of the current press, 0 to 3 (0: none counted),
  // and the screen it went down on.
  std::uint8_t left_click_count = 0;
  terminal::ScreenKey left_click_screen = terminal::ScreenKey::primary;
  // The pointer's last position, in surface pixels.
  terminal::Coordinate::Surface position;
  input::Mods mods;
  // Hidden while the user types (mouse-hide-while-typing).
  bool hidden = false;

 private:
  terminal::Terminal* terminal_;
  terminal::TrackedPin click_pin_;
  std::uint64_t click_screen_ = 0;  // the serial of the click pin's screen
};

}  // namespace nimbrel::surface
