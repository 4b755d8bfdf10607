/*
 * Holds the key code table and searches it from the top, so the first matching row wins.
 */
#include "input/KeyCodeTable.h"

#include <array>

namespace nimbrel::input {

namespace {

constexpr std::uint16_t none = KeyCode::none;

constexpr auto table = std::to_array<KeyCode>({
#include "input/KeyCodeTable.inc"
});
static_assert(table.size() == 243);

constexpr std::uint32_t xkb_offset = 8;

}  // namespace

std::span<const KeyCode> keyCodeTable() noexcept { return table; }

Key keyFromMacosCode(std::uint32_t code) noexcept {
  // Without this check, none would match the first row that lacks a macOS code.
  if (code >= none) return Key::unidentified;
  for (const KeyCode& row : table) {
    if (row.macos == code) return row.key;
  }
  return Key::unidentified;
}

Key keyFromXkbKeycode(std::uint32_t keycode) noexcept {
  // The lower bound is tested first because the unsigned subtraction would wrap for keycodes under
  // 8.
  if (keycode < xkb_offset || keycode - xkb_offset >= none) return Key::unidentified;
  for (const KeyCode& row : table) {
    if (row.evdev == keycode - xkb_offset) return row.key;
  }
  return Key::unidentified;
}

}  // namespace nimbrel::input
