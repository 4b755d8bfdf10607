#pragma once

// Turns one key event into the bytes a program on the pseudo-terminal
// expects: the legacy encoding (xterm's function-key sequences, C0 control
// characters, the ESC prefix for alt, modifyOtherKeys state 2 and a CSI u
// form for ctrl), or the kitty keyboard protocol when any of its flags is
// set. A pure function of the event and the options.

#include <cstdint>

#include "base/Error.h"
#include "base/Writer.h"
#include "input/KeyEvent.h"

namespace nimbrel::input::KeyEncoder {

// Whether the option key (the Alt key the platform reports) counts as alt.
enum class OptionAsAlt : std::uint32_t { false_ = 0, true_ = 1, left = 2, right = 3 };

// The kitty keyboard flag bits.
enum KittyFlag : std::uint8_t {
  disambiguate = 1 << 0,
  report_events = 1 << 1,
  report_alternates = 1 << 2,
  report_all = 1 << 3,
  report_associated = 1 << 4,
};

struct Options {
  OptionAsAlt option_as_alt = OptionAsAlt::false_;
  bool cursor_key_application = false;      // DEC 1
  bool keypad_key_application = false;      // DEC 66
  bool backarrow = false;                   // DEC 67: backspace sends BS
  bool ignore_keypad_with_numlock = false;  // DEC 1035
  bool alt_esc_prefix = false;              // DEC 1036
  bool modify_other_keys_state_2 = false;
  std::uint8_t kitty_flags = 0;  // KittyFlag bits
};

// Writes the event's bytes, nothing when it has none. Fails only with the
// writer's error.
[[nodiscard]] Result<void> encode(Writer& out, const KeyEvent& event, const Options& options) noexcept;

// Whether the option key counts as alt for these modifiers.
[[nodiscard]] bool optionIsAlt(OptionAsAlt option_as_alt, Mods mods) noexcept;

}  // namespace nimbrel::input::KeyEncoder
