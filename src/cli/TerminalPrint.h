#pragma once

// What the actions that print styled lines on a terminal share: the
// controlling terminal in raw mode, its size, and the reset afterwards.

#include <array>
#include <cstdint>

#include "base/Allocator.h"
#include "base/Error.h"
#include "tui/Event.h"
#include "tui/Sequences.h"
#include "tui/Tty.h"
#include "tui/Ui.h"

namespace nimbrel::cli {

// The size of the terminal open on `descriptor`. IoctlError.
using TerminalSizeReader = Result<tui::Winsize> (*)(int descriptor) noexcept;
[[nodiscard]] Result<tui::Winsize> readTerminalSize(int descriptor) noexcept;

inline Result<void> graphemeClusteringOn(input::Writer& out) noexcept {
  return tui::sequences::print(out, "\x1b[?2027h");
}
inline Result<void> graphemeClusteringOff(input::Writer& out) noexcept {
  return tui::sequences::print(out, "\x1b[?2027l");
}

// Opens the controlling terminal with a 1024-byte buffer, turns grapheme
// clustering on and reads the size, then lets `draw(ui, writer, size)`
// (returning Result<void>) print with an interface that measures by
// grapheme clusters. Every path turns the clustering off again if it was
// turned on, resets the terminal's modes and gives back its attributes.
// Exit status 0, or the first error.
template <class Draw>
[[nodiscard]] Result<std::uint8_t> printOnTerminal(Allocator& allocator, TerminalSizeReader read_size,
                                                   Draw&& draw) noexcept {
  std::array<char, 1024> buffer;
  tui::Tty tty = TRY(tui::Tty::init(buffer));
  tui::InputState input;
  input.caps.width_method.store(tui::WidthMethod::unicode);
  tui::Ui ui(input);
  const Result<void> turned_on = graphemeClusteringOn(tty.writer);
  const Result<void> drawn = [&]() -> Result<void> {
    TRY(turned_on);
    const tui::Winsize size = TRY(read_size(tty.descriptor()));
    TRY(draw(ui, tty.writer, size));
    return tty.writer.flush();
  }();
  if (turned_on) (void)graphemeClusteringOff(tty.writer);
  ui.deinit(&allocator, tty.writer);
  tty.deinit();
  TRY(drawn);
  return 0;
}

}  // namespace nimbrel::cli
