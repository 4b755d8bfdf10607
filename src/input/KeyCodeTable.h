#pragma once

// The keyboard's physical keys as the platforms number them: each row holds
// a key, its USB HID usage, its macOS virtual key code, its Linux evdev code
// and its W3C UI Events code. Keys the core has no value for are rows with
// the key unidentified. Linux reports XKB keycodes, which are evdev + 8.

#include <cstdint>
#include <span>
#include <string_view>

#include "input/Key.h"

namespace nimbrel::input {

struct KeyCode {
  static constexpr std::uint16_t none = 0xFFFF;

  Key key;
  std::uint32_t usb_hid;  // page << 16 | id; 0 for none
  std::uint16_t macos;    // none when the key has no code
  std::uint16_t evdev;    // none when the key has no code
  std::string_view w3c;
};

// The 243 rows, ordered by USB usage with the rows without one last.
[[nodiscard]] std::span<const KeyCode> keyCodeTable() noexcept;

// The key of the first row with this macOS code; unidentified for none.
[[nodiscard]] Key keyFromMacosCode(std::uint32_t code) noexcept;

// The key of the first row whose evdev code is `keycode` - 8; unidentified
// for none.
[[nodiscard]] Key keyFromXkbKeycode(std::uint32_t keycode) noexcept;

}  // namespace nimbrel::input
