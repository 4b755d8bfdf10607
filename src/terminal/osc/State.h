#pragma once

// The states of the OSC number recogniser. Apart from `start` and `invalid`,
// a state names the digits of the OSC number read so far, and its name is the
// text log lines write for it.

#include <cstdint>
#include <string_view>

namespace nimbrel::terminal::osc {

// What the text after an OSC number is: which command family parses it, and
// so how it is captured. `none` for the prefixes of longer numbers and the
// states without a number.
enum class Family : std::uint8_t {
  none,
  window_title,
  window_icon,
  color_operation,
  report_pwd,
  hyperlink,
  conemu,
  kitty_color,
  mouse_shape,
  clipboard,
  text_sizing,
  semantic_prompt,
  rxvt_extension,
  iterm2,
  context_signal,
  kitty_clipboard,
};

// Every OSC number state in the order of the state values, with its family.
// clang-format off
#define NIMBREL_OSC_NUMBER_STATES(X)                                                                     \
  X(0, window_title) X(1, window_icon) X(2, window_title) X(3, none) X(4, color_operation)               \
  X(5, color_operation) X(6, none) X(7, report_pwd) X(8, hyperlink) X(9, conemu) X(30, none)             \
  X(300, none) X(3008, context_signal) X(10, color_operation) X(11, color_operation)                     \
  X(12, color_operation) X(13, color_operation) X(14, color_operation) X(15, color_operation)            \
  X(16, color_operation) X(17, color_operation) X(18, color_operation) X(19, color_operation)            \
  X(21, kitty_color) X(22, mouse_shape) X(52, clipboard) X(55, none) X(66, text_sizing) X(77, none)      \
  X(104, color_operation) X(110, color_operation) X(111, color_operation) X(112, color_operation)        \
  X(113, color_operation) X(114, color_operation) X(115, color_operation) X(116, color_operation)        \
  X(117, color_operation) X(118, color_operation) X(119, color_operation) X(133, semantic_prompt)        \
  X(552, none) X(777, rxvt_extension) X(1337, iterm2) X(5522, kitty_clipboard)
// clang-format on

// One byte, six bits used: 47 values.
enum class State : std::uint8_t {
  start,
  invalid,
#define NIMBREL_OSC_STATE_ENUMERATOR(number, family) n##number,
  NIMBREL_OSC_NUMBER_STATES(NIMBREL_OSC_STATE_ENUMERATOR)
#undef NIMBREL_OSC_STATE_ENUMERATOR
};

std::string_view stateName(State state) noexcept;
Family stateFamily(State state) noexcept;
// The OSC number a state stands for; 0 for `start` and `invalid`.
unsigned stateNumber(State state) noexcept;
// The state after one more digit of the number: the state named by the digits
// read so far followed by `digit`, or `invalid` when there is none.
State afterDigit(State state, char digit) noexcept;

}  // namespace nimbrel::terminal::osc
