#pragma once

// The modes of erase in display and erase in line, and which protection
// semantics a screen's erases follow.

#include <array>
#include <cstdint>
#include <string_view>

#include "terminal/TextForms.h"

namespace nimbrel::terminal {

enum class EraseDisplay : std::uint8_t {
  below = 0,
  above = 1,
  complete = 2,
  scrollback = 3,
  scroll_complete = 22,
};

enum class EraseLine : std::uint8_t {
  right = 0,
  left = 1,
  complete = 2,
  right_unless_pending_wrap = 3,
};

// Set by the sequence that turns cursor protection on: with `iso`, every
// erase keeps protected cells; with `dec` only a selective erase does.
enum class ProtectedMode : std::uint8_t { off = 0, iso = 1, dec = 2 };

namespace erase_names {

inline constexpr std::array<std::string_view, 23> display = [] {
  std::array<std::string_view, 23> names{};
  names[0] = "below";
  names[1] = "above";
  names[2] = "complete";
  names[3] = "scrollback";
  names[22] = "scroll_complete";
  return names;
}();

inline constexpr std::array<std::string_view, 4> line{"right", "left", "complete", "right_unless_pending_wrap"};

}  // namespace erase_names

constexpr EnumText enumText(EraseDisplay mode) { return enumText(erase_names::display, unsigned(mode)); }
constexpr EnumText enumText(EraseLine mode) { return enumText(erase_names::line, unsigned(mode)); }

}  // namespace nimbrel::terminal
