#pragma once

// The tables the key encoder reads: the keys with function-key sequences of
// their own in the legacy encoding, the kitty protocol's key codes, the C0
// control character of a character, and each key's character on a U.S.
// keyboard.

#include <cstdint>
#include <optional>

#include "input/Key.h"

namespace nimbrel::input::KeyTables {

// The legacy sequences of a function key, with and without binding
// modifiers (m is 1 + shift 1, alt 2, ctrl 4, super 8; X the final, n the
// number).
enum class LegacyForm : std::uint8_t {
  cursor,       // CSI 1 ; m X; else CSI X, or SS3 X in cursor application mode
  tilde,        // CSI n ; m ~; else CSI n ~
  ss3,          // CSI 1 ; m X; else SS3 X
  ss3_tilde,    // CSI n ; m ~; else SS3 X
  keypad,       // in keypad application mode only: SS3 m X; else SS3 X
  keypad_enter  // as keypad in application mode; CR in any mode
};

struct LegacyKey {
  LegacyForm form;
  std::uint8_t number;
  char final;
};

// The key's legacy function-key form; none for keys sent as their text and
// for enter, tab, escape and backspace, which have rows of their own.
[[nodiscard]] std::optional<LegacyKey> legacyKey(Key key) noexcept;

struct KittyKey {
  std::uint32_t code;
  char final;  // 'u', '~' or a letter
  bool modifier;
};

// The key's row of the kitty protocol's table of functional keys.
[[nodiscard]] std::optional<KittyKey> kittyKey(Key key) noexcept;

// The C0 control byte that ctrl with `character` sends.
[[nodiscard]] std::optional<std::uint8_t> controlByte(std::uint32_t character) noexcept;

// The key's character on a U.S. keyboard without modifiers; 0 for none.
[[nodiscard]] std::uint32_t usLayoutCodepoint(Key key) noexcept;

}  // namespace nimbrel::input::KeyTables
