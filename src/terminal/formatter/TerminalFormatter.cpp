/*
 * Turns a terminal into bytes in two stages. A loop first emits one OSC 4 colour for each palette
 * entry, then a ScreenFormatter built on the spot writes the rows and the trailing extras. Both
 * stages share the caller's writer, and an error in the first keeps the second from starting.
 */
#include "terminal/formatter/TerminalFormatter.h"

#include <fmt/format.h>

#include <array>

#include "terminal/formatter/Encoding.h"

namespace nimbrel::terminal::formatter {

TerminalFormatter TerminalFormatter::replayable(const Terminal& terminal) noexcept {
  TerminalFormatter formatter;
  // Held as a pointer, so the terminal must outlive the returned formatter.
  formatter.terminal = &terminal;
  formatter.opts.emit = Format::vt;
  formatter.opts.trim = true;
  formatter.blank_rows_at_end = true;
  formatter.extra = {.palette = true, .screen = {.style = true, .hyperlink = true}};
  return formatter;
}

Result<void> TerminalFormatter::format(input::Writer& writer) const noexcept {
  if (extra.palette) {
    const Palette& palette = terminal->colors.palette;
    for (std::size_t index = 0; index < palette.size(); ++index) {
      // With 256 entries the longest code is "4;255", five characters, so eight bytes are enough;
      // format_to adds no terminator, which is why the length comes from `end`.
      std::array<char, 8> code{};
      const auto end = fmt::format_to(code.data(), "4;{}", index);
      TRY(writeOscColor({code.data(), std::size_t(end - code.data())}, palette[index], writer));
    }
  }
  ScreenFormatter rows;
  rows.screen = &terminal->screen();
  rows.opts = opts;
  rows.content.selection = content;
  rows.extra = extra.screen;
  rows.blank_rows_at_end = blank_rows_at_end;
  return rows.format(writer);
}

}  // namespace nimbrel::terminal::formatter
