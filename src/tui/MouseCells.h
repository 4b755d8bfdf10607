#pragma once

#include "tui/Event.h"

namespace nimbrel::tui {

// The mouse report in cells. A report in pixels (`pixel_mouse`) is divided
// by the cell size of `window`, the remainders becoming the offsets within
// the cell; with fewer pixels than cells it keeps its values and has no
// offsets. A report in cells, or with no known size, passes unchanged.
Mouse inCells(Mouse mouse, Winsize window, bool pixel_mouse) noexcept;

}  // namespace nimbrel::tui
