#pragma once

// The bounds of select-all: everything written on a screen, scrollback
// included, without the blank cells around it.

#include <optional>

#include "terminal/Screen.h"
#include "terminal/Selection.h"

namespace nimbrel::surface {

// From the first to the last cell that shows a character other than a space
// or a tab, as a plain selection; none when there is no such cell.
std::optional<terminal::Selection> selectAllBounds(const terminal::Screen& screen) noexcept;

}  // namespace nimbrel::surface
