#pragma once

// The mouse buttons, their states and the force-touch stages, numbered as
// the embedding interface passes them.

#include <cstddef>
#include <cstdint>

namespace nimbrel::input {

// Wheel steps come as four (up), five (down), six and seven (horizontal,
// positive and negative); eight and nine are the back and forward buttons.
enum class MouseButton : std::uint8_t {
  unknown,
  left,
  right,
  middle,
  four,
  five,
  six,
  seven,
  eight,
  nine,
  ten,
  eleven,
};
inline constexpr std::size_t mouse_button_count = std::size_t(MouseButton::eleven) + 1;

enum class MouseButtonState : std::uint8_t { release, press };

enum class MousePressure : std::uint8_t { none, normal, deep };

}  // namespace nimbrel::input
