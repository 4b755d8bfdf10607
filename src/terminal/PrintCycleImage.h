#pragma once

// What one cycle of a repeated character's prints may change on the screen,
// kept to tell whether the cycle left the screen as it found it.
//
// A cycle ends with the cursor where it began. Prints never move the cursor
// up, so it stays on its row throughout, and it writes that row and at most
// the last cell of the row above (a spacer head a wide character left
// there) -- unless its wraps scroll the region, which they do only with
// wraparound on and the cursor on the region's bottom row. Then every row
// of the region moves, and the image asks more of the screen: every row of
// the region above the cursor must show what the row above the cursor
// shows, so that two rows stand for the whole region, and nothing but the
// cursor may be tracked in the active area, where a scroll would move it.

#include <cstddef>
#include <optional>

#include "terminal/RowCopy.h"

namespace nimbrel::terminal {

class Terminal;

class PrintCycleImage {
 public:
  // The image of the active screen now; none when the screen is not of the
  // form above or the copies cannot be made.
  static std::optional<PrintCycleImage> take(const Terminal& terminal) noexcept;
  // The cells that taking an image and matching it read at most.
  static std::size_t cellsCompared(const Terminal& terminal) noexcept;

  // Whether the active screen shows what it showed when the image was
  // taken, now that `prints` prints have brought the cursor back to its row.
  bool matches(const Terminal& terminal, std::size_t prints) const noexcept;

 private:
  PrintCycleImage(RowCopy cursor_row, std::optional<RowCopy> above, std::uint16_t y,
                  std::optional<std::uint16_t> region_top) noexcept
      : cursor_row_(std::move(cursor_row)), above_(std::move(above)), y_(y), region_top_(region_top) {}

  RowCopy cursor_row_;
  std::optional<RowCopy> above_;  // none on the top row
  std::uint16_t y_;
  // When the cycle may scroll: the region's top row, from which every row
  // down to the one above the cursor shows the same.
  std::optional<std::uint16_t> region_top_;
};

}  // namespace nimbrel::terminal
