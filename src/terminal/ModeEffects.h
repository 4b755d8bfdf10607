#pragma once

// What changing a mode does to the terminal itself, beyond its bit: screen
// switches, cursor moves, margins and the mouse reporting fields. Shared by
// every stream; a stream with a surface behind it adds what reaches the
// surface and the io side.

#include "base/Error.h"
#include "terminal/Modes.h"

namespace nimbrel::terminal {

class Terminal;

// Call after the mode's bit was set to `on`. The errors of the screen switch
// (alternate screens) and of the resize (132-column mode).
[[nodiscard]] Result<void> applyModeEffect(Terminal& terminal, Mode mode, bool on) noexcept;

}  // namespace nimbrel::terminal
