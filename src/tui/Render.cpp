// Rendering: each cell of the screen is compared with the cell last sent;
// only what changed is written, with the cursor moved as little as
// possible and the SGR state changed attribute by attribute.

#include "tui/RenderWalk.h"

namespace nimbrel::tui {

namespace {

// The names the mouse pointer shapes are written with, by their numbers.
constexpr std::string_view mouse_shape_names[] = {
    "default", "text", "pointer", "help", "progress", "wait", "ew-resize", "ns-resize", "cell",
};

}  // namespace

Result<void> Ui::render(FlushingWriter& writer) noexcept {
  using namespace sequences;
  const auto failed = [&](Error error) -> Result<void> {
    (void)syncUpdateOff(writer);
    refresh = false;
    return fail(error);
  };
  if (const Result<void> started = syncUpdateOn(writer); !started) {
    refresh = false;
    return started;
  }
  const auto prologue = [&]() -> Result<void> {
    TRY(hideCursor(writer));
    TRY(returnToOrigin(writer));
    TRY(resetSgr(writer));
    if (input.caps.kitty_graphics.load()) TRY(deleteAllPlacements(writer));
    return {};
  };
  if (const Result<void> done = prologue(); !done) return failed(done.error());
  for (LastCell& cell : last.cells) cell.skip = false;

  render_walk::Walk walk(*this, writer, render_walk::Purpose::render);
  if (const Result<void> walked = walk.cells(); !walked) return failed(walked.error());

  const auto epilogue = [&]() -> Result<void> {
    if (screen.cursor_vis) {
      const CursorPosition at = walk.cursor();
      if (state.alt_screen) {
        TRY(cursorPosition(writer, screen.cursor_row + 1u, screen.cursor_col + 1u));
      } else {
        TRY(carriageReturn(writer));
        for (unsigned r = screen.cursor_row; r < at.row; ++r) TRY(reverseIndex(writer));
        for (unsigned r = at.row; r < screen.cursor_row; ++r) TRY(lineFeed(writer));
        if (screen.cursor_col != 0) TRY(cursorForward(writer, screen.cursor_col));
      }
      state.cursor = {screen.cursor_row, screen.cursor_col};
      TRY(showCursor(writer));
    } else {
      state.cursor = walk.cursor();
    }
    if (screen.mouse_shape != last.mouse_shape) {
      TRY(mouseShape(writer, mouse_shape_names[unsigned(screen.mouse_shape)]));
      last.mouse_shape = screen.mouse_shape;
    }
    if (screen.cursor_shape != last.cursor_shape) {
      TRY(cursorShape(writer, screen.cursor_shape));
      last.cursor_shape = screen.cursor_shape;
    }
    TRY(syncUpdateOff(writer));
    return {};
  };
  if (const Result<void> done = epilogue(); !done) return failed(done.error());
  refresh = false;
  return writer.flush();
}

}  // namespace nimbrel::tui
