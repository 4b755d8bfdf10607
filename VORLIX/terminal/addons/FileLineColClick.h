#pragma once

// What a Ctrl-click on a pane opens: the web link or file reference
// (with an optional line and column) in the cell under the pointer, found
// in the pane's visible text. The cell is counted from the view's top-left
// corner over the whole view, and its column compared with the tokens'
// UTF-16 offsets, so wide or astral characters before a token shift it.
// Main thread.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/Geometry.h"
#include "terminal/intel/TokenDetection.h"

namespace vorlix {

class SurfaceViewModel;

namespace FileLineColClick {

struct Cell {
  std::size_t row = 0;
  std::size_t column = 0;

  friend bool operator==(const Cell&, const Cell&) = default;
};

// The cell holding `point` of a view `bounds` big; none outside the view or
// before the core reported its cell size.
std::optional<Cell> cellAt(Point point, Size bounds, Size cellSize);

// The first web link or file reference of the text's row `cell.row` (rows
// split at "\n") whose range holds the cell's column.
std::optional<DetectedToken> tokenAt(std::string_view visibleText, Cell cell);

struct Openers {
  // Opens a web address with the desktop's handler; false when the text is
  // no address.
  std::function<bool(const std::string& address)> openAddress;
  // Opens the file the text names in the editor; false when it names none.
  std::function<bool(std::string_view text, const std::optional<std::string>& workingDirectory)> openInEditor;
};

// Opens the token under `point` of the pane's view; false when nothing
// opened, and the click belongs to the terminal.
bool openLink(SurfaceViewModel& pane, Point point, Size bounds, const Openers& openers);

}  // namespace FileLineColClick
}  // namespace vorlix
