#pragma once

// How the test tools print a terminal's screen to standard output, so that
// their screens compare with each other and with other terminals': the
// screen formatter's output of the active area, or of every row with the
// history; plain text trimmed, one line per row.

#include "terminal/Screen.h"
#include "terminal/formatter/ScreenFormatter.h"

namespace nimbrel::tools {

// False when writing fails.
bool printScreen(const terminal::Screen& screen, terminal::formatter::Format format, bool scrollback = false);

}  // namespace nimbrel::tools
