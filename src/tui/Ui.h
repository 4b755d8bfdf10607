#pragma once

// The two pictures of the drawing area (the screen being composed and the
// frame last sent), the terminal modes the kit switched on, and how it
// writes to this terminal.
//
//   Ui ui(loop.state);
//   TRY(ui.resize(allocator, tty.writer, size));
//   ui.screen.at(0, 0).char_.grapheme = "x";
//   TRY(ui.render(tty.writer));
//   ui.deinit(&allocator, tty.writer);
//   tty.deinit();

#include <cstdint>

#include "base/Allocator.h"
#include "base/Error.h"
#include "platform/Environment.h"
#include "tui/Event.h"
#include "tui/FlushingWriter.h"
#include "tui/InputState.h"
#include "tui/LastFrame.h"
#include "tui/Screen.h"
#include "tui/Sequences.h"

namespace nimbrel::tui {

using sequences::SgrForm;

// A position counted from the origin of the drawing area.
struct CursorPosition {
  std::uint16_t row = 0;
  std::uint16_t col = 0;
  friend bool operator==(CursorPosition, CursorPosition) = default;
};

// The terminal modes the kit switched on, so that the reset undoes those
// and no others. Pixel mouse reports and in-band size reports are in the
// input state, which the reader thread changes.
struct UiState {
  CursorPosition cursor;  // where the kit left the terminal's cursor
  bool alt_screen = false;
  bool kitty_keyboard = false;
  bool bracketed_paste = false;
  bool mouse = false;
  bool color_scheme_updates = false;
  bool changed_default_fg = false;
  bool changed_default_bg = false;
  bool changed_cursor_color = false;
};

class Ui {
 public:
  // The capabilities, the in-band size flag and the end of the queries
  // come from `input`, shared with the reader thread, which must outlive
  // the interface.
  explicit Ui(InputState& input) noexcept : input(input) {}
  Ui(const Ui&) = delete;
  Ui& operator=(const Ui&) = delete;

  // Rebuilds both frames for `size` and clears the drawing area. On
  // OutOfMemory both frames are empty; the writer's errors.
  [[nodiscard]] Result<void> resize(Allocator& allocator, FlushingWriter& writer, Winsize size) noexcept;

  // Draws what changed in the screen since the last render, as one
  // synchronized update ending in a flush. The writer's errors, after
  // which the last frame may describe cells that never reached the
  // terminal.
  [[nodiscard]] Result<void> render(FlushingWriter& writer) noexcept;

  // Writes the screen's cells not left at their default where the terminal's
  // cursor stands, moving only down and right, and ends at the start of
  // the line after the last written row; flushes. The last frame is not
  // compared with, and `state.cursor` stays as it was. The sequences that
  // end the update are left for the caller's next flush. Refused with
  // NotInPrimaryScreen on the alternate screen; the writer's errors.
  [[nodiscard]] Result<void> prettyPrint(FlushingWriter& writer) noexcept;

  // Asks the terminal what it supports in one batch of queries and waits
  // up to one second for the answers, which the reader thread, already
  // running on `input`, takes in. Then applies the overrides of the
  // environment and turns on what the answers allow: the kitty keyboard
  // flags and grapheme clustering. The writer's errors.
  [[nodiscard]] Result<void> queryTerminal(FlushingWriter& writer, const platform::Environment& environment) noexcept;

  // Mouse reports of motion, buttons and focus, in pixels when the
  // terminal knows them; off turns every mouse mode off. The writer's errors.
  [[nodiscard]] Result<void> setMouseMode(FlushingWriter& writer, bool on) noexcept;

  // Asks for the colour scheme now and on every change. The flag that the
  // reset undoes it is set only once the request has gone out. The writer's
  // errors.
  [[nodiscard]] Result<void> subscribeToColorSchemeUpdates(FlushingWriter& writer) noexcept;

  // Undoes the modes the kit switched on, in a fixed order, and flushes;
  // write failures end the reset early and are otherwise absorbed. With
  // an allocator, the one the frames were made with, frees them. The
  // interface is not used again afterwards.
  void deinit(Allocator* allocator, FlushingWriter& writer) noexcept;

  Screen screen;
  LastFrame last;
  UiState state;
  InputState& input;
  bool refresh = false;  // the next render writes every cell
  SgrForm sgr = SgrForm::standard;
  // Kitty keyboard flags pushed when the terminal knows the protocol (five
  // bits); by default only escape codes made unambiguous.
  std::uint8_t kitty_keyboard_flags = 1;
  // Direct underline colours are written with an empty colour space.
  bool underline_color_workaround = true;

 private:
  void freeScreen(Allocator& allocator) noexcept;
  // Both frames empty, of size 0 x 0.
  void dropFrames(Allocator& allocator) noexcept;
  // Back to the drawing area's origin; `state.cursor` is left as it was.
  [[nodiscard]] Result<void> returnToOrigin(FlushingWriter& writer) noexcept;
};

}  // namespace nimbrel::tui
