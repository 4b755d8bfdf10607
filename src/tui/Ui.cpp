/*
 * Sizes both frames to the terminal and brings the cursor back to the drawing area's origin. A
 * resize replaces the frames before it writes anything, so a failed allocation sends nothing to
 * the terminal.
 */
#include "tui/Ui.h"

#include <memory>

namespace nimbrel::tui {

void Ui::freeScreen(Allocator& allocator) noexcept {
  if (!screen.cells.empty()) allocator.freeArray(screen.cells);
  // Emptied so that a second call does not free the same cells again.
  screen.cells = {};
}

void Ui::dropFrames(Allocator& allocator) noexcept {
  freeScreen(allocator);
  screen = Screen{};
  last.release();
}

Result<void> Ui::resize(Allocator& allocator, FlushingWriter& writer, Winsize size) noexcept {
  freeScreen(allocator);
  screen = Screen{
      .cells = {},
      .width = size.cols,
      .height = size.rows,
      .width_pix = size.x_pixel,
      .height_pix = size.y_pixel,
      .width_method = input.caps.width_method.load(),
  };
  const std::size_t count = std::size_t(size.rows) * size.cols;
  if (count != 0) {
    const Result<std::span<Cell>> cells = allocator.allocArray<Cell>(count);
    if (!cells) {
      dropFrames(allocator);
      return fail(cells.error());
    }
    std::uninitialized_fill(cells->begin(), cells->end(), Cell{});
    screen.cells = *cells;
  }
  // If this fails, the new screen cells exist already, and dropping both frames frees them too.
  if (const Result<void> rebuilt = last.rebuild(allocator, size.cols, size.rows); !rebuilt) {
    dropFrames(allocator);
    return rebuilt;
  }
  if (state.alt_screen) {
    TRY(sequences::cursorHome(writer));
  } else {
    // Off the alternate screen the origin is reached only by relative moves, one per row: from row
    // 3, three reverse indexes.
    for (unsigned row = 0; row < state.cursor.row; ++row) TRY(sequences::reverseIndex(writer));
    TRY(sequences::carriageReturn(writer));
  }
  // Cleared after the moves, which count from the old row.
  state.cursor = {};
  TRY(sequences::resetSgr(writer));
  TRY(sequences::eraseBelow(writer));
  return writer.flush();
}

Result<void> Ui::returnToOrigin(FlushingWriter& writer) noexcept {
  if (state.alt_screen) return sequences::cursorHome(writer);
  TRY(sequences::carriageReturn(writer));
  for (unsigned row = 0; row < state.cursor.row; ++row) TRY(sequences::reverseIndex(writer));
  return {};
}

}  // namespace nimbrel::tui
