#pragma once

// Writes a whole terminal's state as VT that a fresh terminal of the same
// size replays: its current palette as OSC 4 colours, then the active
// screen's rows and the extras of the screen formatter.

#include <optional>

#include "base/Error.h"
#include "base/Writer.h"
#include "terminal/Selection.h"
#include "terminal/Terminal.h"
#include "terminal/formatter/Options.h"
#include "terminal/formatter/ScreenFormatter.h"

namespace nimbrel::terminal::formatter {

struct TerminalFormatter {
  struct Extra {
    bool palette = false;  // the terminal's current palette, before the rows
    ScreenFormatter::Extra screen;  // after the rows
  };

  // The whole screen as VT, rows trimmed and not joined, its blank rows at
  // the end kept, with the palette before it and the cursor's style and
  // open hyperlink after it: what a fresh terminal of the same size replays
  // into the same palette, cells and pen.
  static TerminalFormatter replayable(const Terminal& terminal) noexcept;

  // Writes the palette, then the rows and the screen's extras. The first
  // failure of the writer is returned; what was written stays written.
  [[nodiscard]] Result<void> format(input::Writer& writer) const noexcept;

  const Terminal* terminal = nullptr;  // only read
  Options opts;  // for the rows; its palette resolves styles, it is not written
  std::optional<Selection> content;  // none: the whole screen
  Extra extra;
  // The screen formatter's: blank rows ending the content as line ends.
  bool blank_rows_at_end = false;
};

}  // namespace nimbrel::terminal::formatter
