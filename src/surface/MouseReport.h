#pragma once

// Mouse reports to the child: the code of an event's button and modifiers,
// and its bytes in the five formats a program may ask for. Pure, so that the
// encodings can be checked on their own.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "base/Error.h"
#include "input/Mods.h"
#include "input/MouseButton.h"
#include "terminal/Coordinate.h"
#include "terminal/Terminal.h"

namespace nimbrel::surface {

// Wheel steps are presses.
enum class MouseReportAction : std::uint8_t { press, release, motion };

// The code of an event: the button's, or 3 for a release in the legacy
// formats and for motion with no button; then 4 for shift, 8 for alt and 16
// for ctrl unless the events are x10's, and 32 for motion. None for a
// button that has no code (unknown, ten, eleven).
[[nodiscard]] std::optional<std::uint8_t> mouseReportCode(std::optional<input::MouseButton> button,
                                                          MouseReportAction action, input::Mods mods,
                                                          terminal::MouseEvents events,
                                                          terminal::MouseFormat format) noexcept;

// Where the event happened: its viewport cell, and its pixels from the
// grid's top-left for sgr_pixels.
struct MouseReportPoint {
  terminal::Coordinate::Grid cell;
  std::int32_t pixel_x = 0;
  std::int32_t pixel_y = 0;
};

// The bytes of one report, on the stack.
class MouseReport {
 public:
  static constexpr std::size_t capacity = 38;

  std::span<const std::uint8_t> bytes() const noexcept { return {bytes_.data(), length_}; }
  bool empty() const noexcept { return length_ == 0; }

 private:
  friend Result<MouseReport> encodeMouseReport(terminal::MouseFormat, std::uint8_t, bool,
                                               const MouseReportPoint&) noexcept;

  std::array<std::uint8_t, capacity> bytes_{};
  std::uint8_t length_ = 0;
};

// The report of `code` at `point` in `format`, `release` choosing sgr's
// final "m". Empty when x10 cannot carry the cell (a column or row beyond
// 222); OutOfMemory when a report would not fit, which no cell of 16 bits
// and no pixel of 32 makes.
[[nodiscard]] Result<MouseReport> encodeMouseReport(terminal::MouseFormat format, std::uint8_t code, bool release,
                                                    const MouseReportPoint& point) noexcept;

// A pixel offset as the report writes it: rounded half away from zero and
// held to 32 bits, a NaN counting as 0.
[[nodiscard]] std::int32_t reportedPixel(double offset) noexcept;

}  // namespace nimbrel::surface
